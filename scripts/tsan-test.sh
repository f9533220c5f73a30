#!/usr/bin/env bash
# Builds the threaded parts' tests with ThreadSanitizer in build/tsan and runs them: the
# compositor and its worker pool (test_engine_render) and the HTTP client (test_engine_net).
# A race report fails its test (cmake/TsanOptions.cpp); cmake/tsan.supp silences only libraries
# built without the sanitizer. Extra arguments go to ctest. JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DFOWLNET_TSAN=ON -DFOWLNET_WERROR=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target test_engine_render test_engine_net
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Every test of those two programs; the other programs (and so the install and phone-side
# checks) are not built here.
cd build/tsan
ctest --output-on-failure -j "$jobs" -E '_NOT_BUILT$|^(install|jni)\.' "$@"
