#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program. Without a display it
# runs under Xvfb for a few seconds and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"

program=build/release/examples/clear_window
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

echo "No display: running under Xvfb for 5 seconds."
shot="$PWD/build/screenshot.png"
RAVELIN_NO_DIALOGS=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" & pid=$!
  sleep 5
  import -window root "$2" || true
  xdotool keydown Escape sleep 0.3 keyup Escape
  wait $pid' _ "$program" "$shot"
echo "Screenshot: $shot"
