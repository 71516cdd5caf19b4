#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints a table.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
RAVELIN_NO_DIALOGS=1 "${run[@]}" build/release/bench/frame_pacing_bench 5
