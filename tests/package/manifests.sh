#!/usr/bin/env bash
# The release's manifests for winget and Scoop, made by scripts/manifests.sh
# for this version from this build's SHA256SUMS, pass
# scripts/check-manifests.py; copies with one fault each fail it, each for its
# own reason; and the making refuses what it cannot fill in.
#   manifests.sh MANIFESTS-SH CHECK-MANIFESTS VERSION SHA256SUMS
set -euo pipefail
make="$1"
check="$2"
version="$3"
sums="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/quillory-manifests.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

"$make" "$version" example-owner/quillory "$sums" "$work/good"
if ! "$check" "$work/good" "$sums" "$version"; then
  fail "the manifests of this version do not pass the check"
fi
zip_sum="$(grep "  Quillory-$version-win32.zip\$" "$sums" | cut -d' ' -f1)"
if ! grep -qF "\"hash\": \"$zip_sum\"," "$work/good/quillory.json"; then
  fail "Scoop's hash is not the zip's line of SHA256SUMS"
fi
if ! grep -qxF "    InstallerSha256: ${zip_sum^^}" "$work/good/Quillory.Quillory.installer.yaml"; then
  fail "winget's InstallerSha256 is not the zip's sum"
fi

# refused WHAT FILE SED-SCRIPT REASON: the good manifests with FILE changed by
# SED-SCRIPT fail the check, and its output names REASON.
refused() {
  rm -rf "$work/faulty"
  cp -r "$work/good" "$work/faulty"
  sed "$3" "$work/good/$2" >"$work/faulty/$2"
  if cmp -s "$work/good/$2" "$work/faulty/$2"; then
    fail "$1: the change changed nothing"
  elif "$check" "$work/faulty" "$sums" "$version" >"$work/output" 2>&1; then
    fail "$1: passed the check"
  elif ! grep -qF "$4" "$work/output"; then
    fail "$1: refused, but not for \"$4\": $(cat "$work/output")"
  fi
}
other="$(printf 'not the zip' | sha256sum | cut -d' ' -f1)"
installer=Quillory.Quillory.installer.yaml
locale=Quillory.Quillory.locale.en-US.yaml
refused "no NestedInstallerFiles" $installer '/^NestedInstallerFiles:/,/RelativeFilePath/d' \
  "NestedInstallerFiles does not name Quillory.exe alone"
refused "a second nested file" $installer '/RelativeFilePath/a\  - RelativeFilePath: robocopy.exe' \
  "NestedInstallerFiles does not name Quillory.exe alone"
refused "winget's hash not the zip's" $installer "s/InstallerSha256: .*/InstallerSha256: ${other^^}/" \
  "InstallerSha256 is not the zip's sum"
refused "winget's hash in small letters" $installer 's/InstallerSha256: .*/\L&/;s/installersha256/InstallerSha256/' \
  "InstallerSha256 is not the zip's sum in SHA256SUMS, in capitals"
refused "a machine scope" $installer 's/^Scope: user/Scope: machine/' "the scope is not user"
refused "a scope winget does not know" $installer 's/^Scope: user/Scope: everyone/' "at Scope:"
refused "the program linked elsewhere" $installer '/^ArchiveBinariesDependOnPath:/d' "ArchiveBinariesDependOnPath"
refused "an installer type winget does not know" $installer 's/^InstallerType: zip/InstallerType: zipfile/' \
  "at InstallerType:"
refused "the 64-bit architecture" $installer 's/Architecture: x86/Architecture: x64/' "the architecture is not x86"
refused "another zip's URL" $installer 's/-win32\.zip$/-win64.zip/' "the URL is not the release's"
refused "a field winget does not know" $installer 's/^Scope: user/Scopes: user/' "Additional properties"
refused "no manifest version" Quillory.Quillory.yaml '/^ManifestVersion:/d' "'ManifestVersion' is a required property"
refused "another version in the locale file" $locale 's/^PackageVersion: .*/PackageVersion: 0.0.1/' \
  "defaultLocale: the package version is not"
refused "another publisher" $locale 's/^Publisher: .*/Publisher: Somebody/' "the publisher is not"
refused "Scoop's hash not the zip's" quillory.json "s/\"hash\": \"[0-9a-f]*\"/\"hash\": \"$other\"/" \
  "the hash is not the zip's line of SHA256SUMS"
refused "persist without system.ini" quillory.json '/^        "system.ini",$/d' "persist does not keep system.ini"
refused "persist without Logs" quillory.json 's/^        "Logs"$/        "Log"/' "persist does not keep Logs"
refused "no empty system.ini before persisting" quillory.json '/"pre_install"/d' "pre_install does not make"
refused "the sample as system.ini" quillory.json \
  's/\[IO.File\]::WriteAllBytes(\\"$dir\\\\system.ini\\", \[byte\[\]\](0xFF, 0xFE))/Copy-Item \\"$dir\\\\system.sample.ini\\" \\"$dir\\\\system.ini\\"/' \
  "pre_install does not make"
refused "the shim's folder as bin" quillory.json 's/"bin": "Quillory.exe"/"bin": ["Quillory.exe", 1]/' "at bin:"
refused "autoupdate without the sums" quillory.json 's|"\$baseurl/SHA256SUMS"|"$baseurl/SHA256SUMS.txt"|' \
  "autoupdate does not take the zip's line of SHA256SUMS"

# made WHAT ARGS...: scripts/manifests.sh refuses ARGS.
made_refused() {
  local what="$1"
  shift
  if "$make" "$@" >/dev/null 2>&1; then fail "making the manifests: $what: not refused"; fi
}
grep -v "  Quillory-$version-win32.zip\$" "$sums" >"$work/without-zip" || true
made_refused "SHA256SUMS without the zip" "$version" example-owner/quillory "$work/without-zip" "$work/made"
made_refused "no OWNER/REPO" "$version" quillory "$sums" "$work/made"
made_refused "no version" "v$version" example-owner/quillory "$sums" "$work/made"

if [ "$failures" != 0 ]; then
  echo "$failures cases failed" >&2
  exit 1
fi
echo "manifests: made and checked, and each fault refused"
