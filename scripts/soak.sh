#!/usr/bin/env bash
# The whole game under a long soak, then random kills on one data folder.
#   scripts/soak.sh [MINUTES=60] [SEED=1] [KILLS=200]
# The soak: MINUTES of game time of the bot playing from the first screen (menu, daily reward,
# tutorial, room selection, hunts with props, tasks and eggs) in the sanitizer build, with the
# sample configuration of examples/config served on 127.0.0.1 (house ads, prompts). It fails on
# any sanitizer report or leak, or when the count of live engine objects keeps growing; it prints
# the wall time, the peak resident memory and the live objects sampled every game minute.
# The kills: the kill test of tests/soak with KILLS kills of the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
seed=${2:-1}
kills=${3:-200}
command -v python3 >/dev/null || { echo "soak: python3 is needed to serve the sample configuration" >&2; exit 2; }
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DFOWLNET_SANITIZE=ON -DFOWLNET_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs" --target fowlnet test_soak >/dev/null
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target fowlnet >/dev/null

work=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# The sample configuration on a free port, its picture addresses pointed at that port.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp -r examples/config "$work/site"
sed -i "s/127\.0\.0\.1:8000/127.0.0.1:$port/g" "$work/site/app/fowlnet/fowlnet.json"
(cd "$work/site" && exec python3 -m http.server "$port" --bind 127.0.0.1 >"$work/server.log" 2>&1) &
server=$!
for _ in $(seq 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/app/fowlnet/fowlnet.json')" \
    2>/dev/null && break
  sleep 0.1
done

# Links the game opens are written down instead of opening a browser.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$*" >> "%s/links.txt"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "soak: $minutes game minutes, seed $seed, configuration on 127.0.0.1:$port"
start=$(date +%s)
status=0
/usr/bin/time -f '%M' -o "$work/rss.txt" build/asan/fowlnet --headless --autoplay --seed "$seed" \
  --seconds $((minutes * 60)) --speed max --mute --renderer gl --report-every 60 --data-dir "$work/data" \
  --config-url "http://127.0.0.1:$port/app/fowlnet/fowlnet.json" >"$work/soak.log" 2>&1 || status=$?
wall=$(( $(date +%s) - start ))
grep -E '^(report|autoplay):' "$work/soak.log" || true
failed=0
if [ "$status" -ne 0 ]; then echo "soak: the game exited with $status"; failed=1; fi
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/soak.log"; then
  grep -E -A20 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/soak.log" | head -60
  echo "soak: sanitizer report"
  failed=1
fi
# Live objects from the third game minute on (the hunt runs by then): the peak of the second
# half may not pass the peak of the first by half.
python3 - "$work/soak.log" <<'PY' || failed=1
import re, sys
live = [int(n) for t, n in re.findall(r'report: t=(\d+)s live_objects=(\d+)', open(sys.argv[1]).read()) if int(t) >= 180]
if len(live) < 2:
    print("soak: too few samples for a trend"); sys.exit(0)
half = len(live) // 2
early, late = max(live[:half]), max(live[half:])
print(f"live objects: first sample {live[0]}, last {live[-1]}; peak of the first half {early}, of the second {late}")
sys.exit(0 if late <= early * 1.5 else 1)
PY
links=0
[ -f "$work/links.txt" ] && links=$(wc -l <"$work/links.txt")
echo "soak: wall time ${wall} s, peak resident memory $(( $(cat "$work/rss.txt") / 1024 )) MB, links opened $links"

echo "kills: $kills on one data folder"
FOWLNET_KILLS="$kills" FOWLNET_GAME="$PWD/build/release/fowlnet" build/asan/test_soak \
  --gtest_filter='Chains/WholeGameKills.*/0' | grep -E '^kills|OK|FAILED|Failure' || failed=1
[ "$failed" -eq 0 ] && echo "soak: passed" || { echo "soak: FAILED"; exit 1; }
