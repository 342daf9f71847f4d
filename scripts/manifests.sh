#!/usr/bin/env bash
# Makes the release's manifests for winget and Scoop from the templates in
# packaging/manifests, with the version, the repository and the program zip's
# SHA-256 from SHA256SUMS filled in:
#   scripts/manifests.sh VERSION OWNER/REPO SHA256SUMS OUTDIR
# OUTDIR then holds the three files of winget's multi-file manifest
# (Quillory.Quillory.yaml, .installer.yaml, .locale.en-US.yaml) and Scoop's
# quillory.json, side by side, as the release carries them. The workflow
# gives OWNER/REPO from its run (GITHUB_REPOSITORY); by hand, name it.
# scripts/check-manifests.py checks what this makes.
set -euo pipefail
if [ $# != 4 ]; then
  echo "usage: scripts/manifests.sh VERSION OWNER/REPO SHA256SUMS OUTDIR" >&2
  exit 2
fi
version="$1"
repository="$2"
sums="$3"
out="$4"
templates="$(cd "$(dirname "$0")/.." && pwd)/packaging/manifests"

if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "manifests: $version is no version of the form 1.1.0" >&2
  exit 1
fi
# The characters GitHub allows in an owner's and a repository's name.
if ! [[ "$repository" =~ ^[A-Za-z0-9-]+/[A-Za-z0-9._-]+$ ]]; then
  echo "manifests: $repository is not of the form OWNER/REPO" >&2
  exit 1
fi
zip="Quillory-$version-win32.zip"
sum="$(awk -v zip="$zip" '$2 == zip || $2 == "*" zip { print $1 }' "$sums")"
if ! [[ "$sum" =~ ^[0-9a-f]{64}$ ]]; then
  echo "manifests: $sums has no one line with the SHA-256 of $zip" >&2
  exit 1
fi

mkdir -p "$out"
# winget writes the sum in capitals; Scoop takes it as sha256sum writes it.
fill() {
  sed -e "s|@VERSION@|$version|g" -e "s|@REPOSITORY@|$repository|g" \
    -e "s|@ZIP_SHA256_UPPER@|${sum^^}|g" -e "s|@ZIP_SHA256@|$sum|g" "$1" >"$2"
}
for template in "$templates"/winget/*.yaml "$templates"/scoop/*.json; do
  fill "$template" "$out/$(basename "$template")"
done
echo "manifests: the winget and Scoop manifests of Quillory $version for $repository in $out"
