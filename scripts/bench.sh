#!/usr/bin/env bash
# The bench command: builds the benchmarks into their own tree, runs them
# under Wine, prints the table and writes it to docs/performance.md.
# Not part of the tests: it takes about 20 minutes and wants a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export QUILLORY_BUILD="${QUILLORY_BUILD:-$(cd "$here/.." && pwd)/build-bench}"
setup_packages=(python3)
# The bench tree needs no tests.
build_options=(-DQUILLORY_BENCH=ON -DQUILLORY_TESTS=OFF)
source "$here/start.sh"
# The virtual display runs no window manager. Wine's X11 driver then waits 2 s
# for every managed window it hides to be withdrawn, a wait that a window
# manager ends at once and Windows does not have. Unmanaged windows skip it,
# so that the figures show the programs and not that wait.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
python3 "$root/bench/run_bench.py" --build "$build" --out "$root/docs/performance.md" "$@"
