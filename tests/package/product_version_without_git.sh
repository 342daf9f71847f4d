#!/usr/bin/env bash
# product_version_without_git.sh SOURCE-FOLDER OUT-FOLDER TOOLCHAIN-FILE VERSION COMMIT
# The packages job's check of ProductVersion (scripts/check-product-version.sh)
# against Quillory.exe built from the same sources where git cannot answer,
# as in a container whose git refuses the checked-out folder: configure must
# warn, the program must carry the bare version, and the check must fail.
set -euo pipefail
source="$1" out="$2" toolchain="$3" version="$4" commit="$5"
rm -rf "$out"
mkdir -p "$out/source"
# The tracked files as they are now, changes included, without .git.
tree="$(git -C "$source" stash create)"
git -C "$source" archive "${tree:-HEAD}" | tar -x -C "$out/source"
# Inside the build tree git would find the source folder's repository above
# the copy; here it finds none.
export GIT_CEILING_DIRECTORIES="$out"
if ! cmake -S "$out/source" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF >"$out/configure.log" 2>&1; then
  cat "$out/configure.log"
  exit 1
fi
if ! grep -q "no commit in ProductVersion: git cannot read" "$out/configure.log"; then
  cat "$out/configure.log"
  echo "configure said nothing of the missing commit"
  exit 1
fi
if ! cmake --build "$out/build" --target Quillory -j "$(nproc)" >"$out/build.log" 2>&1; then
  cat "$out/build.log"
  exit 1
fi
status=0
"$source/scripts/check-product-version.sh" "$out/build/bin/Quillory.exe" "$commit" \
  2>"$out/check.txt" || status=$?
cat "$out/check.txt"
expected="check-product-version: $out/build/bin/Quillory.exe: ProductVersion \"$version\" does not end in +$commit"
if [ "$status" != 1 ] || [ "$(cat "$out/check.txt")" != "$expected" ]; then
  echo "the check did not fail as it must on a build without the commit (exit code $status)"
  exit 1
fi
