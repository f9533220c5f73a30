#!/usr/bin/env bash
# Builds everything with clang, warnings as errors, in build/clang (Debug, no sanitizer); its
# compile_commands.json is what scripts/tidy.sh reads. Extra arguments go to cmake --build
# (e.g. --target game). JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DFOWLNET_WERROR=ON >/dev/null
# A folder configured with another compiler keeps it; say so rather than build with the wrong one.
if ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build/clang/CMakeCache.txt; then
  echo "clang-build: build/clang was configured with another compiler; remove it and run again" >&2
  exit 2
fi
cmake --build build/clang -j "${JOBS:-$(nproc)}" "$@"
