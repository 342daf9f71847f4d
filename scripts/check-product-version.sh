#!/usr/bin/env bash
# Checks that a program of the build names the commit it was built from:
#   scripts/check-product-version.sh PROGRAM [COMMIT]
# Fails unless the ProductVersion of PROGRAM's version resource is
# "<major>.<minor>.<patch>+COMMIT". COMMIT is the first 7 digits of the
# source folder's HEAD unless given ("1a2b3c4", or "1a2b3c4.dirty" for a
# build of changed sources). A build whose configure could not ask git, or
# whose git refused the folder, has no "+" and fails.
set -euo pipefail
if [ $# = 0 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/check-product-version.sh PROGRAM [COMMIT]" >&2
  exit 2
fi
program="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="${2:-$(git -C "$root" rev-parse --short=7 HEAD)}"
if ! [[ "$commit" =~ ^[0-9a-f]{7}(\.dirty)?$ ]]; then
  echo "check-product-version: \"$commit\" is no commit of 7 digits" >&2
  exit 2
fi
# The version resource keeps its strings in UTF-16 LE, each value after its
# key.
product="$(i686-w64-mingw32-strings -el "$program" | grep -x -A1 ProductVersion | sed -n 2p)"
version="${product%%+*}"
if [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] && [ "$product" = "$version+$commit" ]; then
  echo "check-product-version: $program: ProductVersion $product"
  exit 0
fi
echo "check-product-version: $program: ProductVersion \"$product\" does not end in +$commit" >&2
exit 1
