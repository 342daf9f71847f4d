#!/usr/bin/env bash
# The main command: a demonstration backup under Wine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
source "$here/wine-env.sh"
mkdir -p "$build"
build_program
echo "Built $build/bin/Quillory.exe. Still missing for the demonstration: the backup run and its window."
