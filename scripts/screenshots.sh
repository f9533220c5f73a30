#!/usr/bin/env bash
# Takes the AppStream metainfo's screenshots (dist/screenshots/) from the game's own renders:
# the hunt with the bot playing, the main menu and the map choice, each from a fresh data folder
# and a fixed seed so they come out the same every time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j 5 --target fowlnet >/dev/null
out=dist/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shoot() {
  local name=$1
  shift
  rm -rf "${data:?}"/*
  build/release/fowlnet --headless --speed max --mute --lang en --seed 7 --data-dir "$data" \
    --screenshot "$out/$name.png" "$@" >/dev/null
  echo "$out/$name.png"
}
shoot hunt --scene game --autoplay --seconds 40
# The tap closes the daily reward's message; the achievement banner has gone by 9 s.
shoot menu --tap 568,320@2.5 --seconds 9
shoot rooms --scene room --seconds 3
