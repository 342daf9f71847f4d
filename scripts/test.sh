#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test under
# Wine, in the build folder that start.sh gives as build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# zip packs the program zip that the package tests unpack; Python's
# jsonschema and yaml check the manifests for winget and Scoop.
setup_packages=(zip python3-jsonschema python3-yaml)
source "$here/start.sh"
# A really full disk for the log-file tests, and one with room for the
# program, which its test fills up under the program folder.
if wine_drive_mount q size=64k; then
  export QUILLORY_FULL_DISK=Q:
else
  echo "test: no full disk, so its test is skipped" >&2
fi
if wine_drive_mount u size=2m; then
  export QUILLORY_PROGRAM_FULL_DISK=U:
else
  echo "test: no full disk for the program, so its test is skipped" >&2
fi
# A few seconds of fuzzing on every run, so a fault it finds fails the tests;
# scripts/fuzz.sh alone runs longer. QUILLORY_FUZZ_SECONDS=0 leaves it out.
# It runs first, so that CTest's summary closes the output.
fuzz_seconds="${QUILLORY_FUZZ_SECONDS:-2}"
if [ "$fuzz_seconds" != 0 ]; then "$here/fuzz.sh" "$fuzz_seconds"; fi
# The program zip packed twice from the committed HEAD in two other folders
# must be the same bytes (some 15 s); QUILLORY_REPRODUCIBLE=0 leaves it out.
if [ "${QUILLORY_REPRODUCIBLE:-1}" != 0 ]; then "$here/reproducible.sh"; fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
