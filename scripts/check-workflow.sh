#!/usr/bin/env bash
# Checks the form of the workflow files under .github/workflows (the jobs on
# hosted Windows runners) with action-validator, which knows the schema of
# workflow files, and the release job of windows.yml as docs/building.md
# describes it:
#   scripts/check-workflow.sh [FILE...]          the schema of each FILE (all by default),
#                                               and the release job of windows.yml
#   scripts/check-workflow.sh --release-job FILE  the release job of FILE alone
# Installs node and npm when they are missing, and the validator, at the one
# version named below, with npm into the build tree; the release job's check
# needs neither.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD:-$root/build}"
validator="$build/workflow-validator"
version=0.6.0

# release_job FILE: says what the release job of FILE, and what it relies on
# in the rest of the workflow, lacks, and fails then.
# The release job runs on tags v* alone, after every other job (the Windows
# ones included); it alone may write (contents: write), the rest read only;
# its checkout keeps no credentials; it checks the downloaded files with
# sha256sum -c SHA256SUMS and finds the tag's program zip among them before
# anything is uploaded; it takes its text from scripts/release-notes.sh of the
# tag, makes and checks the manifests for winget and Scoop with the run's
# repository, and drafts the release with both zips, both sums files, the
# packages the zips were built with and the manifests, or, where a draft of
# the tag exists, replaces its files and its text; a published release of the
# tag fails it. The packages job checks the changelog, and on a tag the tag,
# in the step after its checkout, before any build. Every artifact upload
# replaces its earlier attempt (overwrite: true), and one run of a ref goes
# at a time, none cancelled.
release_job() {
  awk '
    function want(condition, what) { if (!condition) { print "the release job: " what; bad = 1 } }
    function wantw(condition, what) { if (!condition) { print "the workflow: " what; bad = 1 } }
    # The first step of JOB that holds TEXT, or 0.
    function step_with(job, text,    i) {
      for (i = 1; i <= nsteps[job]; i++) if (index(steps[job, i], text)) return i
      return 0
    }
    /^[^ #]/ { top = $1; sub(/:.*/, "", top); if (top != "jobs") job = "" }
    top == "permissions" && /^  contents: read$/ { read_only = 1 }
    top == "concurrency" { concurrency = concurrency $0 "\n" }
    top == "jobs" && /^  [A-Za-z0-9_-]+:$/ {
      job = $1; sub(/:$/, "", job); jobs[++njobs] = job; step = 0; texts[job] = ""; next
    }
    /contents: write/ { writers[job] = 1; writes++ }
    job != "" {
      texts[job] = texts[job] $0 "\n"
      if ($0 ~ /^      - /) nsteps[job] = ++step
      if (step) steps[job, step] = steps[job, step] $0 "\n"
      if ($0 ~ /^    needs: /) needs[job] = $0
    }
    END {
      if (!("release" in texts)) { print "no release job"; exit 1 }
      text = texts["release"]
      wantw(read_only, "it does not give contents: read to every job")
      want(writes == 1 && ("release" in writers), "it must be the one job with contents: write")
      want(index(text, "    if: startsWith(github.ref, '\''refs/tags/v'\'')\n"), "not on tags v* alone")
      want(index(text, "    permissions:\n      contents: write\n"), "no permissions of its own")
      # After every other job, so that no draft is made while one is red.
      list = needs["release"]
      sub(/^    needs: \[/, "", list); sub(/\]$/, "", list)
      split(list, needed, /, */)
      for (i in needed) waits[needed[i]] = 1
      for (i = 1; i <= njobs; i++)
        if (jobs[i] != "release") want(jobs[i] in waits, "does not wait for the job " jobs[i])
      checkout = step_with("release", "uses: actions/checkout@")
      want(checkout && index(steps["release", checkout], "\n          persist-credentials: false\n"),
           "its checkout keeps the token (no persist-credentials: false)")
      download = step_with("release", "uses: actions/download-artifact@")
      sums = step_with("release", "sha256sum -c SHA256SUMS")
      upload = step_with("release", "gh release ")
      want(download && sums > download && upload > sums,
           "the downloaded files are not checked with sha256sum -c SHA256SUMS before the upload")
      want(index(steps["release", sums], "zip=\"Quillory-${GITHUB_REF_NAME#v}-win32.zip\"") &&
           index(steps["release", sums], "[ ! -f \"$zip\" ]") && index(steps["release", sums], "exit 1"),
           "nothing fails when the tag'\''s program zip is not among the downloaded files")
      want(index(text, "scripts/release-notes.sh \"$GITHUB_REF_NAME\" >release-notes.md"),
           "no text from scripts/release-notes.sh of the tag")
      want(index(text, "scripts/manifests.sh \"${GITHUB_REF_NAME#v}\" \"$GITHUB_REPOSITORY\" packages/SHA256SUMS manifests\n") &&
           index(text, "scripts/check-manifests.py manifests packages/SHA256SUMS \"${GITHUB_REF_NAME#v}\"\n"),
           "the manifests for winget and Scoop are not made from the run'\''s repository and checked")
      # A step of its own finds a release of the tag: a published one fails
      # the job, a draft is named to the step that drafts.
      existing = step_with("release", "gh release view ")
      found = steps["release", existing]
      draft = step_with("release", "gh release create ")
      want(existing && index(found, "\n        id: existing\n") && index(found, "gh release view \"$tag\"") &&
           index(found, "--json isDraft") && index(found, "echo \"release=draft\" >>\"$GITHUB_OUTPUT\"\n") &&
           index(found, "tag=\"$GITHUB_REF_NAME\"\n") && draft > existing,
           "no step before the draft looks for a release of the tag that exists")
      want(index(found, "is already published; this job changes no published release\"\n              exit 1\n"),
           "a published release of the tag does not fail it")
      made = steps["release", draft]
      want(index(made, "tag=\"$GITHUB_REF_NAME\"\n"), "the release is not of the tag")
      want(index(made, "\n          EXISTING: ${{ steps.existing.outputs.release }}\n") &&
           index(made, "if [ \"$EXISTING\" = draft ]; then\n            gh release upload"),
           "an existing draft of the tag is not the one drafted")
      want(index(made, "gh release upload \"$tag\"") && index(made, " --clobber \"${files[@]}\""),
           "the files of an existing draft are not replaced")
      want(index(made, "gh release edit \"$tag\"") && index(made, "--notes-file release-notes.md\n          else"),
           "the text of an existing draft is not updated")
      want(index(made, "gh release create \"$tag\"") && index(made, " --draft "), "no draft release of the tag")
      want(index(made, "--notes-file release-notes.md \"${files[@]}\""), "no release-notes.md as its text")
      split("packages/Quillory-*-win32.zip packages/SHA256SUMS packages/SHA256SUMS-contents " \
            "packages/built-with.txt manifests/*", assets, " ")
      for (i = 1; i in assets; i++) want(index(text, " " assets[i] " ") || index(text, " " assets[i] "\n") ||
                                         index(text, "(" assets[i] " ") || index(text, " " assets[i] ")"),
                                         "does not publish " assets[i])
      # The changelog, and on a tag the tag, before any build.
      first = step_with("packages", "uses: actions/checkout@") + 1
      want(first > 1 && index(steps["packages", first], "scripts/release-notes.sh --check\n") &&
           index(steps["packages", first], "if [[ \"$GITHUB_REF\" == refs/tags/v* ]]; then\n") &&
           index(steps["packages", first], "scripts/release-notes.sh \"$GITHUB_REF_NAME\" >/dev/null\n"),
           "the packages job does not check the changelog, and a tag, in the step after its checkout")
      build = step_with("packages", "scripts/package.sh")
      want(build > first, "the packages job builds before it checks the changelog and the tag")
      for (i = 1; i <= njobs; i++)
        for (k = 1; k <= nsteps[jobs[i]]; k++)
          if (index(steps[jobs[i], k], "uses: actions/upload-artifact@"))
            wantw(index(steps[jobs[i], k], "\n          overwrite: true\n"),
                  "an upload of the job " jobs[i] " does not replace its earlier attempt (overwrite: true)")
      wantw(index(concurrency, "concurrency:\n  group: ${{ github.workflow }}-${{ github.ref }}\n"),
            "no concurrency group of the ref: two runs of a tag would draft side by side")
      wantw(index(concurrency, "\n  cancel-in-progress: false\n"), "a release under way may be cancelled")
      exit bad
    }
  ' "$1"
}

if [ "${1:-}" = --release-job ]; then
  if release_job "$2"; then echo "check-workflow: $2: the release job as described"; exit 0; fi
  echo "check-workflow: $2: the release job is NOT as described" >&2
  exit 1
fi

if ! command -v npm >/dev/null; then "$root/scripts/setup.sh" --only nodejs npm; fi
if [ "$(cat "$validator/version" 2>/dev/null)" != "$version" ]; then
  rm -rf "$validator"
  mkdir -p "$validator"
  # The validator's core is a peer of its command line: both at one version.
  npm install --prefix "$validator" --no-save --no-audit --no-fund --loglevel=error \
    "@action-validator/cli@$version" "@action-validator/core@$version" >/dev/null
  echo "$version" >"$validator/version"
fi

files=("$@")
if [ ${#files[@]} = 0 ]; then files=("$root"/.github/workflows/*.yml); fi
failed=0
for file in "${files[@]}"; do
  if "$validator/node_modules/.bin/action-validator" "$file"; then
    echo "check-workflow: ${file#"$root"/}: valid"
  else
    echo "check-workflow: ${file#"$root"/}: NOT valid" >&2
    failed=1
  fi
  if [ "$(cd "$(dirname "$file")" && pwd)/$(basename "$file")" = "$root/.github/workflows/windows.yml" ]; then
    if release_job "$file" >&2; then
      echo "check-workflow: ${file#"$root"/}: the release job as described"
    else
      failed=1
    fi
  fi
done
exit "$failed"
