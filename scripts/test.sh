#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test under Wine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
source "$here/wine-env.sh"
need_display "$0" "$@"

mkdir -p "$build"
build_program
wine_start
trap wine_stop EXIT
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
