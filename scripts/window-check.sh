#!/usr/bin/env bash
# Plays the game in a real window on a virtual display, with real mouse clicks and keys:
# splash, menu (its music file opened), start, the tutorial left with Escape, room selection,
# a map, the hunt, Escape for the pause panel, back to the menu, Escape for the exit view (and
# again to cancel it), Quit.
# Saves a picture of each screen in OUT (default build/window-check/) and says what it found.
# Needs Xvfb, xdotool, xwd, strace and python3 (scripts/deps.sh, run first, installs them) and a
# built build/release/fowlnet.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/window-check}
game=build/release/fowlnet
scripts/deps.sh
[ -x "$game" ] || { echo "window-check: build $game first (./run builds it)"; exit 2; }
for tool in Xvfb xdotool xwd strace python3; do
  command -v "$tool" >/dev/null || { echo "window-check: $tool is missing (scripts/deps.sh installs it)"; exit 2; }
done
mkdir -p "$out"
rm -f "$out"/*.png "$out"/trace.txt
data=$(mktemp -d)
# Xvfb picks a free display itself and writes its number, so no one else's display is used.
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp 5>"$data/display" >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$data/display" ] && break; sleep 0.1; done
[ -s "$data/display" ] || { echo "window-check: Xvfb did not start"; exit 1; }
display=:$(head -1 "$data/display")
export DISPLAY=$display SDL_AUDIODRIVER=dummy

# The game's window, looked up again each time: the window system may replace it while the
# renderer starts.
find_window() {
  window=$(xdotool search --onlyvisible --name '^fowlnet$' 2>/dev/null | tail -1 || true)
  [ -n "$window" ]
}
# The window's pictures as PNG files (xwd's 24-bit TrueColor dump, written out by hand).
snap() {
  find_window || { echo "window-check: the window is gone"; exit 1; }
  xwd -silent -id "$window" > "$out/$1.xwd"
  python3 - "$out/$1.xwd" "$out/$1.png" <<'EOF'
import struct, sys, zlib
raw = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', raw[:100])
header_size, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
order = h[7]  # byte order: 0 LSB first
pixels = raw[header_size + ncolors * 12:]
rows = []
for y in range(height):
    line = pixels[y * bpl:y * bpl + width * 4]
    out = bytearray(b'\0')
    for x in range(width):
        b, g, r = line[4 * x:4 * x + 3] if order == 0 else line[4 * x + 3:4 * x:-1]
        out += bytes((r, g, b))
    rows.append(bytes(out))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
EOF
  rm -f "$out/$1.xwd"
  echo "  $out/$1.png"
}
# Design units (origin bottom left, 1136 x 640) to a click in the window.
click() {
  find_window && xdotool mousemove --window "$window" "$1" $((640 - $2)) click 1
}
key() { find_window && xdotool key --window "$window" "$1"; }

# No configuration server (nothing listens on port 9): no house ads take the clicks.
strace -f -qq -e trace=openat -o "$out/trace.txt" "$game" --data-dir "$data" --window 1136x640 \
  --config-url http://127.0.0.1:9/app/fowlnet/fowlnet.json >"$out/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
  find_window && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window-check: no window appeared"; exit 1; }
echo "window $window on $display"
sleep 0.5; snap 1-splash
sleep 2.5; snap 2-menu-daily-reward
click 568 420; sleep 1.0                       # the daily reward's message, touched away
snap 3-menu
click 994 50; sleep 1.0; snap 3a-settings      # a panel over the menu,
key Escape; sleep 1.2; snap 3b-menu            # closed with the back key
click 568 172; sleep 2.5; snap 4-tutorial      # start: the tutorial comes first
key Escape; sleep 1.5; snap 5-room-selection   # the back key leaves it for room selection
click 568 320; sleep 4.0; snap 6-hunt          # map 0: loading, then the hunt
key Escape; sleep 1.0; snap 7-pause            # the back key opens the pause panel
click 568 227; sleep 2.0; snap 8-menu-again    # its main button leads back to the menu
key Escape; sleep 1.0                          # the back key asks whether to quit,
key Escape; sleep 0.5; snap 9-exit-cancelled   # a second press cancels,
key Escape; sleep 1.0; snap 10-exit-view       # a third asks again
click 409 224                                  # Quit
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "window-check: the game did not quit"; exit 1; fi
wait "$game_pid" && status=0 || status=$?
game_pid=
echo "game exit code: $status"
grep -q 'bgm_menu.mp3' "$out/trace.txt" && echo "menu music: sound/bgm_menu.mp3 opened" || echo "menu music: NOT opened"
grep -q 'bgm_map.mp3' "$out/trace.txt" && echo "hunt music: sound/bgm_map.mp3 opened" || echo "hunt music: NOT opened"
# The tutorial was cleared from the record in memory at start; only the save on quitting
# writes that, so the next start must go from the menu straight to room selection.
next=$(env -u DISPLAY "$game" --headless --mute --autoplay --seconds 5 --speed max --data-dir "$data" \
  --config-url http://127.0.0.1:9/app/fowlnet/fowlnet.json 2>/dev/null | grep '^autoplay:' || true)
echo "next start: ${next:-no summary}"
case "$next" in
  *"menu "*"> room "*) echo "record saved on quitting: yes (no second tutorial)" ;;
  *) echo "record saved on quitting: NO"; status=1 ;;
esac
exit "$status"
