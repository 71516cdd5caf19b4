#!/usr/bin/env bash
# Installs what is missing, builds a normal and a sanitizer configuration and
# runs the whole test suite on both, inside a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELIN_SANITIZE=ON -DRAVELIN_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"

# The readers of outside data under libFuzzer, briefly, from the committed seeds.
if command -v clang++ > /dev/null; then
  echo "== fuzzing: pack reader, settings reader, WAV reader, 3D object reader and replay files"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAVELIN_FUZZ=ON -DRAVELIN_BUILD_TESTS=OFF -DRAVELIN_BUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target pack_reader_fuzz ini_reader_fuzz wav_reader_fuzz kvx_reader_fuzz \
    input_script_fuzz
  for target in pack_reader ini_reader wav_reader kvx_reader input_script; do
    corpus=$(mktemp -d)
    cp tests/fuzz/corpus/"${target%_reader}"/* "$corpus"/
    build/fuzz/tests/fuzz/${target}_fuzz -max_total_time="${RAVELIN_FUZZ_SECONDS:-30}" -max_len=4096 \
      -artifact_prefix="$PWD/build/fuzz/" "$corpus" 2>&1 | tail -n 30
    rm -rf "$corpus"
  done
fi

# Windows, focus and input events belong to the tests alone: always a private
# X server, never the user's desktop.
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
export RAVELIN_NO_DIALOGS=1

echo "== tests: normal build"
"${xvfb[@]}" ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"${xvfb[@]}" ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The network's threads (the session thread beside the program's), under
# ThreadSanitizer: only the network tests. The session tests' helper processes
# fail their tests when they report a race.
echo "== tests: ThreadSanitizer, network and session layers"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELIN_TSAN=ON -DRAVELIN_BUILD_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target session_tests session_peer net_tests
export TSAN_OPTIONS="exitcode=66:second_deadlock_stack=1"
build/tsan/tests/session_tests
(cd tests && ../build/tsan/tests/net_tests)
