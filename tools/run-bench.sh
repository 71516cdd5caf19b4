#!/usr/bin/env bash
# Builds and runs every benchmark; each prints a table. Takes a minute or two.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=${RAVELIN_BENCH_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
export RAVELIN_NO_DIALOGS=1
bench=$build/bench
programs=(
  "$bench/files_bench"
  "$bench/frame_pacing_bench 2 5"
  "$bench/startup_bench 9"
  "$bench/idle_bench 7 4"  # an idle 2D program against a minimal SDL2 + GL window
  "$bench/sprites_bench"
  "$bench/png_load_bench"
  "$bench/kvx_load_bench"
  "$bench/mesh_draw_bench"
  "$bench/cratefaller_bench"
  "$bench/headless_bench 3000 3"  # headless against windowed under Xvfb, both fixed-step
  "$bench/mixing_bench 2 5"
  "$bench/video_bench 3"
  "$bench/net_bench"
  "$bench/session_bench"  # the session relay under 32 and 127 clients, 3 rounds of 10 s against a plain relay
)
# Built only where Boost.Graph is installed.
if [ -x "$bench/path_find_bench" ]; then programs+=("$bench/path_find_bench"); fi
for program in "${programs[@]}"; do
  # Other work on this machine slows every measurement: the load says how much.
  echo "== ${program#"$bench/"} (load average $(cut -d ' ' -f 1-3 /proc/loadavg))"
  # shellcheck disable=SC2086  # the program and its arguments
  "${run[@]}" $program
done
