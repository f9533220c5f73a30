#!/usr/bin/env bash
# Builds the browser version into build/web (index.html, shell.js, fowlnet.js, .wasm and the
# resource bundle fowlnet.data) and the node test programs beside it.
#   scripts/web-build.sh [RESOURCES_DIR]
# RESOURCES_DIR is a desktop build's generated Resources folder; by default build/release's,
# generated first. Expects scripts/web-deps.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FOWLNET_WEB_JOBS:-5}
prefix=$(scripts/web-deps.sh --prefix)
if [ -z "$prefix" ]; then
    echo "web-build: the WebAssembly SDL stack is missing; run scripts/web-deps.sh" >&2
    exit 1
fi
resources=${1:-}
if [ -z "$resources" ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/release -j "$jobs" --target resources >/dev/null
    resources=build/release/Resources
fi
resources=$(cd "$resources" && pwd)
# Debian's emscripten runs its optimiser under node with Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DFOWLNET_WEB_PREFIX="$prefix" \
    -DFOWLNET_WEB_RESOURCES="$resources" >/dev/null
cmake --build build/web -j "$jobs"
