#!/usr/bin/env bash
# Builds the browser version and runs its tests: the pure test folders under node (ctest in
# build/web), then the browser test in headless chromium (node's test runner). A desktop build
# gives the resources and the reference picture: build/asan (./test's), else build/release,
# which is then built.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FOWLNET_WEB_JOBS:-5}
scripts/web-deps.sh >/dev/null
desktop=${FOWLNET_DESKTOP_BUILD:-}
if [ -z "$desktop" ]; then
    for dir in build/asan build/release; do
        if [ -x "$dir/fowlnet" ] && [ -f "$dir/Resources/manifest.txt" ]; then
            desktop=$dir
            break
        fi
    done
fi
if [ -z "$desktop" ]; then
    desktop=build/release
    cmake -S . -B "$desktop" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$desktop" -j "$jobs" --target fowlnet >/dev/null
fi
scripts/web-build.sh "$desktop/Resources" >/dev/null
(cd build/web && ctest --output-on-failure -j "$jobs")
# The desktop's picture comes from a sanitizer build when that is the one at hand; its leak
# check has nothing to say about a picture.
FOWLNET_DESKTOP="$PWD/$desktop/fowlnet" ASAN_OPTIONS=detect_leaks=0 node --test web/test/
