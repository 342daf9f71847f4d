#!/usr/bin/env bash
# Compares two zips byte for byte, for example a downloaded release and the
# zip the package command made from the same commit:
#   scripts/compare-zips.sh A.zip B.zip
# Says "same" and ends with 0 when they are the same bytes. Otherwise it names
# what differs, and ends with 1: the files that only one of them holds, each
# file whose contents differ (with the first byte that differs), and, when
# the contents are all the same, the entries whose order, time or mode differ.
set -euo pipefail
if [ $# != 2 ]; then
  echo "usage: scripts/compare-zips.sh A.zip B.zip" >&2
  exit 2
fi
a="$(realpath "$1")"
b="$(realpath "$2")"
if cmp -s "$a" "$b"; then
  echo "same: $1 and $2 ($(stat -c %s "$a") bytes)"
  exit 0
fi
dir="$(mktemp -d "${TMPDIR:-/tmp}/quillory-compare.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/a" "$dir/b"
(cd "$dir/a" && cmake -E tar xf "$a")
(cd "$dir/b" && cmake -E tar xf "$b")
echo "differ: $1 and $2"
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
contents=0
while read -r name; do
  if [ ! -f "$dir/a/$name" ]; then
    echo "  $name: only in $2"
  elif [ ! -f "$dir/b/$name" ]; then
    echo "  $name: only in $1"
  elif ! cmp -s "$dir/a/$name" "$dir/b/$name"; then
    first="$(cmp "$dir/a/$name" "$dir/b/$name" 2>&1 | sed -n 's/.* differ: byte \([0-9]*\).*/\1/p' || true)"
    echo "  $name: the contents differ${first:+ (first at byte $first of $(stat -c %s "$dir/a/$name"))}"
  else
    continue
  fi
  contents=1
done < <(LC_ALL=C sort -u <(files "$dir/a") <(files "$dir/b"))
if [ "$contents" = 0 ]; then
  # The same files: the entries themselves differ.
  echo "  the files are the same; the entries (order, time, mode) differ:"
  diff <(TZ=UTC0 cmake -E tar tvf "$a") <(TZ=UTC0 cmake -E tar tvf "$b") | sed -n 's/^[<>]/  &/p' || true
fi
exit 1
