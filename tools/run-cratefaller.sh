#!/usr/bin/env bash
# Installs what is missing, builds, and runs cratefaller. Without a display it
# runs under Xvfb for a while, drags a crate and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target cratefaller

program=build/release/app/cratefaller
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

seconds=${CRATEFALLER_SECONDS:-25}
shot="$PWD/build/cratefaller.png"
echo "No display: running cratefaller under Xvfb for $seconds seconds."
RAVELIN_NO_DIALOGS=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" & pid=$!
  sleep "$3"
  window=$(xdotool search --name "^cratefaller$" | tail -n 1)
  xdotool windowfocus --sync "$window"
  # The mouse is captured: it moves by relative motion from the window corner.
  xdotool mousemove_relative -- 512 440 mousedown 1
  for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 -30; sleep 0.1; done
  sleep 1
  import -window "$window" "$2" || true
  xdotool mouseup 1 keydown Escape sleep 0.3 keyup Escape
  wait "$pid"' _ "$program" "$shot" "$seconds"
echo "Screenshot: $shot"
