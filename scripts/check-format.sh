#!/usr/bin/env bash
# Checks that every tracked C++ source follows the checked-in .clang-format; lists the files that
# differ and fails if there are any. With --fix it formats them in place instead.
# Debian's clang-format 14 is the reference (scripts/deps.sh brings it); other versions lay out
# some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || { echo "check-format: clang-format not found (scripts/deps.sh installs it)" >&2; exit 2; }

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
[ ${#files[@]} -gt 0 ] || { echo "check-format: no tracked C++ sources found" >&2; exit 2; }

if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i --style=file
  exit 0
fi

# A broken or unreadable .clang-format fails here, not as a list of every file.
clang-format --style=file --dump-config "${files[0]}" >/dev/null

# Each file checked on its own, so the list of names is exact; the diagnostics of one file are
# printed with `clang-format --dry-run <file>`.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
  sort)
if [ -n "$bad" ]; then
  printf '%s\n' "$bad" | sed 's/^/  /'
  echo "check-format: $(printf '%s\n' "$bad" | wc -l) of ${#files[@]} files differ from .clang-format (scripts/check-format.sh --fix formats them)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
