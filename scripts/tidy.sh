#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over every source of the clang build
# (build/clang/compile_commands.json; scripts/clang-build.sh makes it) and fails on any finding.
# Arguments, if any, are regular expressions narrowing the files (e.g. 'field/' or 'Net\.cpp').
# JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
db=build/clang/compile_commands.json
if [ ! -f "$db" ]; then
  echo "tidy: $db is missing; run scripts/clang-build.sh first" >&2
  exit 2
fi
command -v run-clang-tidy >/dev/null || { echo "tidy: run-clang-tidy not found (scripts/deps.sh installs clang-tidy)" >&2; exit 2; }
# Our own folders only: generated files live under build/.
filter="^$root/(app|bench|ccgamelibs|engine|examples|field|fuzz|hud|menus|platform|progression|shell|tests|tools)/"
if [ $# -gt 0 ]; then
  filter="$filter.*($(IFS='|'; echo "$*"))"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -extra-arg=-fno-color-diagnostics -j "${JOBS:-$(nproc)}" -p build/clang "$filter" >"$log" 2>&1 || status=$?
# One line per finding, each finding once (a header's finding is met from every file including it).
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" | sed "s|^$root/||"
  echo "tidy: $(printf '%s\n' "$findings" | wc -l) findings" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  cat "$log" >&2
  echo "tidy: clang-tidy failed" >&2
  exit 1
fi
echo "tidy: no findings"
