#!/usr/bin/env bash
# Installs Ravelin into a scratch prefix and builds a program outside the tree
# against it, once with pkg-config and once with find_package(ravelin).
set -euo pipefail
build_dir=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" > /dev/null
cp "$source_dir/examples/clear_window/main.cpp" "$scratch/hello.cpp"

export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
g++ -o "$scratch/hello_pkgconfig" "$scratch/hello.cpp" $(pkg-config --cflags --libs ravelin)

mkdir "$scratch/project"
cat > "$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(hello CXX)
find_package(ravelin REQUIRED)
add_executable(hello ../hello.cpp)
target_link_libraries(hello PRIVATE ravelin::ravelin_main ravelin::ravelin)
CMAKE
cmake -S "$scratch/project" -B "$scratch/project/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" > /dev/null
cmake --build "$scratch/project/build" > /dev/null
test -x "$scratch/hello_pkgconfig" && test -x "$scratch/project/build/hello"
echo "built against the installed runtime with pkg-config and with find_package"
