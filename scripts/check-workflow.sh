#!/usr/bin/env bash
# Checks the form of the workflow files under .github/workflows (the jobs on
# hosted Windows runners) with action-validator, which knows the schema of
# workflow files: scripts/check-workflow.sh [FILE...]
# Installs node and npm when they are missing, and the validator, at the one
# version named below, with npm into the build tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD:-$root/build}"
validator="$build/workflow-validator"
version=0.6.0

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
done
exit "$failed"
