#!/usr/bin/env bash
# The release job of the workflow, and what it relies on in the rest of the
# workflow, pass scripts/check-workflow.sh's check of its form, and copies of
# the workflow with one fault each fail it, each for its own reason.
#   release_job.sh CHECK-WORKFLOW WORKFLOW
set -euo pipefail
check="$1"
workflow="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/quillory-release-job.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

if ! "$check" --release-job "$workflow"; then
  echo "FAILED: the workflow's release job is not as described" >&2
  failures=$((failures + 1))
fi

# refused WHAT SED-SCRIPT REASON: the workflow changed by SED-SCRIPT fails the
# check, which names REASON.
refused() {
  sed "$2" "$workflow" >"$work/workflow.yml"
  if cmp -s "$workflow" "$work/workflow.yml"; then
    echo "FAILED: $1: the change took nothing away" >&2
    failures=$((failures + 1))
  elif "$check" --release-job "$work/workflow.yml" >"$work/output" 2>&1; then
    echo "FAILED: $1: passed the check" >&2
    failures=$((failures + 1))
  elif ! grep -qF "$3" "$work/output"; then
    echo "FAILED: $1: refused, but not for \"$3\": $(cat "$work/output")" >&2
    failures=$((failures + 1))
  fi
}
refused "a release on every push" "s/    if: startsWith(github.ref, 'refs\/tags\/v')/    if: always()/" \
  "not on tags v* alone"
refused "a release before the test package ran" \
  "s/    needs: \[packages, test-package, native-mingw32\]/    needs: [packages, native-mingw32]/" \
  "does not wait for the job test-package"
refused "a release before the native build passed" \
  "s/    needs: \[packages, test-package, native-mingw32\]/    needs: [packages, test-package]/" \
  "does not wait for the job native-mingw32"
refused "every job may write" "0,/^  contents: read/s//  contents: write/" "contents: read to every job"
refused "a second job that may write" "/^  test-package:/a\\    permissions:\\n      contents: write" \
  "the one job with contents: write"
refused "the release without its own permissions" "/^    permissions:/{N;/contents: write/d}" \
  "no permissions of its own"
refused "the release's checkout keeps the token" "/persist-credentials: false/d" "its checkout keeps the token"
refused "the downloads unchecked" "/sha256sum -c SHA256SUMS/d" "not checked with sha256sum -c SHA256SUMS"
refused "no check that the tag's zip came" 's/ || \[ ! -f "\$zip" \]//' "the tag's program zip"
refused "no text from the changelog" \
  's/scripts\/release-notes.sh "\$GITHUB_REF_NAME" >release-notes.md/true >release-notes.md/' \
  "no text from scripts/release-notes.sh of the tag"
refused "no look for a release of the tag" 's/gh release view "\$tag"/true/' \
  "no step before the draft looks for a release of the tag"
refused "a draft found but not told" '/echo "release=draft"/d' \
  "no step before the draft looks for a release of the tag"
refused "a draft found and made again" 's/if \[ "\$EXISTING" = draft \]/if false/' \
  "an existing draft of the tag is not the one drafted"
refused "a published release let pass" "/is already published/{n;d}" "a published release of the tag does not fail it"
refused "a draft's files kept" "s/ --clobber//" "the files of an existing draft are not replaced"
refused "a draft's text kept" "/gh release edit/d" "the text of an existing draft is not updated"
refused "a published release, not a draft" "s/ --draft / /" "no draft release of the tag"
refused "the release without the contents' sums" "s| packages/SHA256SUMS-contents||" \
  "does not publish packages/SHA256SUMS-contents"
refused "the release without the packages built with" "s| *packages/built-with.txt||" \
  "does not publish packages/built-with.txt"
refused "the release without its zips" "s|(packages/Quillory-\*-win32.zip |(|" \
  "does not publish packages/Quillory-*-win32.zip"
refused "the release without the manifests" "s| manifests/\*)|)|" "does not publish manifests/*"
refused "the manifests with a repository written in" \
  's|"\$GITHUB_REPOSITORY" packages/SHA256SUMS manifests|quillory/quillory packages/SHA256SUMS manifests|' \
  "not made from the run's repository and checked"
refused "the manifests unchecked" "/scripts\/check-manifests.py/d" "not made from the run's repository and checked"
refused "no check of the changelog before the build" "/scripts\/release-notes.sh --check/d" \
  "the packages job does not check the changelog"
refused "no check of the tag before the build" '/scripts\/release-notes.sh "\$GITHUB_REF_NAME" >\/dev\/null/d' \
  "the packages job does not check the changelog"
refused "a build before the check" \
  "0,/      - uses: actions\/checkout@v5/s//      - uses: actions\/checkout@v5\n      - run: scripts\/package.sh/" \
  "the packages job does not check the changelog"
refused "the packages' upload fails a second attempt" "0,/          overwrite: true/{//d}" \
  "an upload of the job packages does not replace its earlier attempt"
refused "the results' upload fails a second attempt" '/name: results-\${{ matrix.runner }}/{n;d}' \
  "an upload of the job test-package does not replace its earlier attempt"
refused "two runs of a tag at once" "/^concurrency:/,/^  cancel-in-progress/d" "no concurrency group of the ref"
refused "one run of the workflow, whatever the ref" 's/group: \${{ github.workflow }}-\${{ github.ref }}/group: ${{ github.workflow }}/' \
  "no concurrency group of the ref"
refused "a release under way cancelled" "s/cancel-in-progress: false/cancel-in-progress: true/" \
  "a release under way may be cancelled"
refused "no release job" "s/^  release:/  draft:/" "no release job"

if [ "$failures" != 0 ]; then
  echo "$failures cases failed" >&2
  exit 1
fi
echo "release job: as described, and each fault refused"
