#!/usr/bin/env bash
# Installs what is missing, builds a normal and a sanitizer configuration and
# runs the whole test suite on both, then fuzzes the readers of outside data
# and runs the network layers under ThreadSanitizer. Ends with a table of the
# wall time each stage took.
#
# RAVELIN_BUILD_ROOT puts the build folders elsewhere (default: build/ here).
set -euo pipefail
cd "$(dirname "$0")/.."
root=${RAVELIN_BUILD_ROOT:-$PWD/build}
jobs=$(nproc)

# Each stage's wall time, printed at the end even when a stage fails.
stage_names=()
stage_seconds=()
stage() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - started)))
}
print_stages() {
  local status=$? i
  echo
  printf '%-28s %8s\n' "stage" "seconds"
  for i in "${!stage_names[@]}"; do
    printf '%-28s %8d\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
  done
  printf '%-28s %8d\n' "total" "$SECONDS"
  [ "$status" -eq 0 ] || echo "(stopped by a failure after the stages above)"
}
trap print_stages EXIT

configure_and_build() {
  local dir=$1
  shift
  local targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=(--target "$1"); shift; done
  shift
  cmake -S . -B "$dir" -G Ninja "$@" > /dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

stage setup tools/setup.sh

# ccache shares its results between checkouts in different folders: paths
# inside this one count relative to it.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

# The release build runs what only it can show: the programs end to end as
# their users run them, a program built against the installed runtime, and
# glibc's allocator (the sanitizers replace it). Every test, those too, runs
# in the sanitizer build below.
stage "build release" configure_and_build "$root/release" e2e_tests allocator_tests ravelin ravelin_main ravelin-pack -- \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELIN_BUILD_BENCH=OFF
stage "build asan+ubsan" configure_and_build "$root/asan" -- -DCMAKE_BUILD_TYPE=Debug -DRAVELIN_SANITIZE=ON \
  -DRAVELIN_BUILD_BENCH=OFF

# Every test runs headless or inside an X server of its own (tests/CMakeLists.txt
# says which and why): none shares a display, and none reaches the user's.
# Many wait on sockets, child programs and clocks, so more run at once than
# there are cores.
unset DISPLAY
export RAVELIN_NO_DIALOGS=1
tests_at_once=$((jobs * 2))

stage "ctest release" ctest --test-dir "$root/release" --output-on-failure -j "$tests_at_once" -L '^(e2e|install|allocator)$'

# The sanitizer runtime of GCC 12 misreads some dynamic TLS blocks (the GL
# driver's) in its __tls_get_addr hook, and the leak checker's tracer then
# crashes at exit now and then, after the test has passed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
stage "ctest asan+ubsan" ctest --test-dir "$root/asan" --output-on-failure -j "$tests_at_once"

# The readers of outside data under libFuzzer, briefly, from the committed
# seeds: one fuzzer per core at a time.
fuzzers=(pack_reader ini_reader wav_reader kvx_reader input_script)
fuzz_one() {
  local target=$1 corpus status=0
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"${target%_reader}"/* "$corpus"/
  "$root"/fuzz/tests/fuzz/"${target}"_fuzz -max_total_time="${RAVELIN_FUZZ_SECONDS:-30}" -max_len=4096 \
    -artifact_prefix="$root/fuzz/" "$corpus" > "$root/fuzz/${target}.log" 2>&1 || status=$?
  rm -rf "$corpus"
  return "$status"
}
fuzz_all() {
  local pids=() names=() failed=0 i target
  for target in "${fuzzers[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
    names+=("$target")
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}" || { echo "fuzzer ${names[0]} failed"; failed=1; }
      pids=("${pids[@]:1}")
      names=("${names[@]:1}")
    fi
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { echo "fuzzer ${names[$i]} failed"; failed=1; }
  done
  for target in "${fuzzers[@]}"; do
    echo "-- $target"
    tail -n 30 "$root/fuzz/${target}.log"
  done
  return "$failed"
}
if command -v clang++ > /dev/null; then
  # The fuzz configuration builds only the fuzzers and what they link.
  export CC=clang CXX=clang++
  stage "build fuzz" configure_and_build "$root/fuzz" "${fuzzers[@]/%/_fuzz}" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAVELIN_FUZZ=ON -DRAVELIN_BUILD_TESTS=OFF -DRAVELIN_BUILD_BENCH=OFF
  unset CC CXX
  stage "fuzzing" fuzz_all
fi

# The network's threads (the session thread beside the program's), under
# ThreadSanitizer: only the network tests. The session tests' helper processes
# fail their tests when they report a race.
stage "build tsan" configure_and_build "$root/tsan" session_tests session_peer net_tests -- \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELIN_TSAN=ON -DRAVELIN_BUILD_BENCH=OFF
export TSAN_OPTIONS="exitcode=66:second_deadlock_stack=1"
stage "ctest tsan" ctest --test-dir "$root/tsan" --output-on-failure -j "$tests_at_once" -L '^(session|net)$'
