#!/usr/bin/env bash
# Proves the test suite steady: runs the whole sanitized suite (./test) RUNS times in a row while
# a load it starts keeps every core busy, stops the load, then runs it once more on two cores
# (taskset -c 0,1). Prints each run's ctest summary and wall time; exits 1 if any run failed.
#   scripts/stress-test.sh [RUNS=3]
# STRESS_LOAD=N sets the number of busy processes of the load (default: one per core; 0: none).
# Each run's whole output is kept in build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
[[ "$runs" =~ ^[0-9]+$ ]] || { echo "stress-test: RUNS must be a number, not '$runs'" >&2; exit 2; }
load=${STRESS_LOAD:-$(nproc)}
[[ "$load" =~ ^[0-9]+$ ]] || { echo "stress-test: STRESS_LOAD must be a number, not '$load'" >&2; exit 2; }
logs=build/stress
mkdir -p "$logs"
rm -f "$logs"/*.log

hogs=()
stop_load() {
  [ ${#hogs[@]} -eq 0 ] && return 0
  kill "${hogs[@]}" 2>/dev/null || true
  wait "${hogs[@]}" 2>/dev/null || true
  hogs=()
}
trap stop_load EXIT

# One run of ./test: its ctest summary, the names of failed tests and the wall time.
failed=0
run_suite() {
  local name=$1
  shift
  local log="$logs/$name.log" start status=0
  start=$(date +%s)
  "$@" ./test >"$log" 2>&1 || status=$?
  local summary
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  echo "$name: ${summary:-no ctest summary (see $log)}; $(grep -E '^Total Test time' "$log" | tail -1 || true);" \
    "wall $(( $(date +%s) - start )) s; load average at the end $(cut -d' ' -f1 /proc/loadavg); exit $status"
  grep -E '^\s+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)' "$log" || true
  [ "$status" -eq 0 ] || failed=1
}

# The first build is not part of any run's figures.
echo "stress-test: building"
./test -N >"$logs/build.log" 2>&1 || { tail -30 "$logs/build.log"; echo "stress-test: the build failed"; exit 1; }

echo "stress-test: $runs runs under a load of $load busy processes on $(nproc) cores"
for _ in $(seq "$load"); do
  (while :; do :; done) &
  hogs+=($!)
done
for i in $(seq "$runs"); do run_suite "loaded-$i"; done
stop_load

echo "stress-test: once more on two cores (taskset -c 0,1)"
run_suite two-cores taskset -c 0,1

[ "$failed" -eq 0 ] && echo "stress-test: passed" || { echo "stress-test: FAILED"; exit 1; }
