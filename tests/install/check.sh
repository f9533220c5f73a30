#!/usr/bin/env bash
# Checks of the installed game: `setup` installs the build into a staging DESTDIR once per test
# run (prefix /usr), every other case checks that tree as a player or a distribution would.
#   check.sh CASE BUILD_DIR STAGE_DIR
# CMAKE_COMMAND, FOWLNET_VERSION, FOWLNET_APP_ID and FOWLNET_SOURCE_DIR come from the test's
# environment.
set -euo pipefail
case_name=$1 build=$2 stage=$3
usr=$stage/usr
game=$usr/bin/fowlnet

fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch folder beside the stage (same file system, so the executable can be hard-linked),
# removed when the case ends.
dir=
make_scratch() {
  dir=$(mktemp -d "$stage.scratch.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
}

# The installed executable alone in a prefix of its own, with no resources beside it.
lone_copy() {
  mkdir -p "$1/bin"
  ln "$game" "$1/bin/fowlnet" 2>/dev/null || cp "$game" "$1/bin/fowlnet"
}

# A short headless run from a folder that holds nothing of the game; prints what it said.
play() {
  local exe=$1
  shift
  (cd "$dir" && "$exe" --headless --seconds 2 --speed max --mute --data-dir "$dir/data" "$@" 2>&1)
}

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

case $case_name in
setup)
  rm -rf "$stage" "$stage".scratch.*
  # Naming the (one, default) component keeps the build's install_manifest.txt, which lists
  # what a real install put where, from being overwritten with the stage's files.
  DESTDIR=$stage "$CMAKE_COMMAND" --install "$build" --prefix /usr --component Unspecified >/dev/null
  ;;
cleanup)
  rm -rf "$stage" "$stage".scratch.*
  ;;
plays_headless)
  # From the staged prefix, nowhere near the build tree, with no --resources and nothing under
  # $XDG_DATA_DIRS: the resources are found relative to the executable.
  make_scratch
  out=$(XDG_DATA_DIRS=/nonexistent play "$game" --screenshot "$dir/shot.png") || fail "exit $?: $out"
  [ "$(png_size "$dir/shot.png")" = "1136x640" ] || fail "no 1136x640 screenshot: $out"
  ! grep -qi "missing\|no font\|could not" <<<"$out" || fail "the run reported a problem: $out"
  ;;
finds_resources_through_xdg_data_dirs)
  # An executable with no resources near it takes the first complete set under $XDG_DATA_DIRS;
  # relative entries and folders without the game's manifest are passed over.
  make_scratch
  lone_copy "$dir/prefix"
  mkdir -p "$dir/other/fowlnet/comm_res"
  out=$(XDG_DATA_DIRS="share:$dir/other:/nonexistent:$usr/share" play "$dir/prefix/bin/fowlnet") ||
    fail "exit $?: $out"
  ;;
says_when_resources_are_missing)
  make_scratch
  lone_copy "$dir/prefix"
  status=0
  out=$(XDG_DATA_DIRS=/nonexistent play "$dir/prefix/bin/fowlnet") || status=$?
  [ "$status" -eq 1 ] || fail "exit $status, expected 1: $out"
  grep -qF "no game resources in $dir/prefix/bin/Resources/, $dir/prefix/share/fowlnet/, /nonexistent/fowlnet/; name their folder with --resources" \
    <<<"$out" || fail "unclear message: $out"
  ;;
prints_its_version)
  out=$("$game" --version) || fail "exit $?"
  [ "$out" = "fowlnet $FOWLNET_VERSION" ] || fail "printed '$out'"
  ;;
manual_page_lists_every_option)
  page=$usr/share/man/man6/fowlnet.6.gz
  [ -f "$page" ] || fail "no $page"
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff: $warnings"
  # The page as a reader sees it, on one line, without the formatter's hyphenation.
  text=$(zcat "$page" | sed '1i .nh' | groff -man -Tutf8 -rLL=300n -P-cbou 2>/dev/null | tr -s ' \n' '  ')
  grep -qF "fowlnet $FOWLNET_VERSION" <<<"$text" || fail "the page does not name the version"
  help=$("$game" --help)
  options=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [ "$(wc -l <<<"$options")" -gt 20 ] || fail "--help listed only: $options"
  for option in $options; do
    grep -qF -- "$option" <<<"$text" || fail "$option is in --help but not in the manual page"
  done
  # Every help text, word for word (--help puts them from column 31).
  while IFS= read -r line; do
    grep -qF -- "$line" <<<"$text" || fail "help text not in the page: $line"
  done < <(awk 'length($0) > 30 && substr($0, 29, 2) == "  " { print substr($0, 31) }' <<<"$help")
  ;;
icons_have_every_size)
  for size in 16 24 32 48 64 128 256 512; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/fowlnet.png
    [ -f "$icon" ] || fail "no $icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
  done
  grep -qx "Icon=fowlnet" "$usr/share/applications/fowlnet.desktop" || fail "the desktop entry names another icon"
  ;;
desktop_entry_validates)
  entry=$usr/share/applications/fowlnet.desktop
  out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
  [ -z "$out" ] || fail "$out"
  grep -qx "Categories=Game;ArcadeGame;" "$entry" || fail "categories"
  grep -qx "Exec=fowlnet" "$entry" || fail "Exec"
  ;;
metainfo_validates)
  info=$usr/share/metainfo/$FOWLNET_APP_ID.metainfo.xml
  out=$(appstreamcli validate --no-net --pedantic "$info" 2>&1) || fail "$out"
  # The screenshots it names are the renders kept in dist/screenshots/.
  shots=$(grep -o '[a-z]*\.png</image>' "$info" | sed 's,</image>,,')
  [ -n "$shots" ] || fail "no screenshots"
  for shot in $shots; do
    [ "$(png_size "$FOWLNET_SOURCE_DIR/dist/screenshots/$shot")" = "1136x640" ] || fail "dist/screenshots/$shot"
  done
  grep -q "<release version=\"$FOWLNET_VERSION\"" "$info" || fail "release version"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
