#!/usr/bin/env bash
# Installs every Debian package that building Ravelin, running cratefaller and
# running the tests need. Quick when everything is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # rebuilds of unchanged sources from a cache; a faster linker for the test programs
  ccache lld
  libsdl2-dev libsdl2-mixer-dev libbox2d-dev libpng-dev libjpeg62-turbo-dev
  zlib1g-dev liblzo2-dev libgl-dev libgl1-mesa-dri libx11-dev libffi-dev
  # video playback decodes through FFmpeg's libraries
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # tests and running without a screen
  libgtest-dev xvfb xauth xdotool imagemagick
  # test clips are made by ffmpeg; HTTP tests serve files with Python's http.server
  ffmpeg python3 curl
  # tests of "this machine" run in a private network namespace (unshare, ip)
  util-linux iproute2
  # fuzzing the readers of outside data (libFuzzer)
  clang libclang-rt-14-dev
  # benchmarks: Boost.Graph's A* as the peer of PATH_FIND
  libboost-graph-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
