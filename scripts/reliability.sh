#!/usr/bin/env bash
# The reliability rows of docs/reliability.md: every test of tests/reliability,
# with the rows that need root as well: a small file system filled up under
# the program folder (Wine drive R:) and one mounted read-only as a
# destination (drive P:), and the rows of gigabytes of output, which take
# some minutes and 4 GB of memory. Prints every row with what it noted, then
# the figures of the table; fails when a row fails.
# scripts/reliability.sh [ctest args]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
setup_packages=(python3)
source "$here/start.sh"
# Room for the program, its copy tool and a little more; the row fills it.
if wine_drive_mount r size=2m && wine_drive_mount p ro,size=64k; then
  export QUILLORY_RELIABILITY_FULL_DISK=R: QUILLORY_RELIABILITY_READ_ONLY=P:
else
  echo "reliability: no test disks, so their rows are skipped" >&2
fi

# The rows of gigabytes of output (tests/reliability/LargeOutputTest.cpp).
export QUILLORY_RELIABILITY_LARGE=1

cd "$build"
junit="$build/reliability.xml"
status=0
ctest -L reliability -j "$(nproc)" --output-junit "$junit" "$@" >"$build/reliability.ctest.log" 2>&1 ||
  status=$?
tail -n 3 "$build/reliability.ctest.log"

python3 - "$junit" <<'PY'
# Each row prints one line when it ends, with what it measured:
#   reliability-row: lost=N hung=yes|no crashed=yes|no | notes
# A row that CTest stopped at its timeout printed none and counts as a hang.
import re
import sys
import xml.etree.ElementTree as tree

tag = re.compile(r"^reliability-row: lost=(\d+) hung=(yes|no) crashed=(yes|no) \|(.*)$", re.M)
tried = specified = lost = hangs = skipped = unmeasured = 0
for row in tree.parse(sys.argv[1]).getroot().iter("testcase"):
    name = row.get("name")
    if name in ("desktop_held", "desktop_released"):
        continue  # the session's desktop holder (tests/CMakeLists.txt), not a row
    if row.find("skipped") is not None or row.get("status") == "notrun":
        skipped += 1
        print(f"skipped  {name}")
        continue
    tried += 1
    failed = row.find("failure") is not None or row.get("status") == "fail"
    specified += not failed
    out = "".join(node.text or "" for node in row.iter("system-out"))
    found = tag.search(out)
    notes = []
    if found:
        lost += int(found.group(1)) > 0
        hangs += found.group(2) == "yes" or found.group(3) == "yes"
        notes = [n.strip() for n in found.group(4).split(";") if n.strip()]
        if int(found.group(1)):
            notes.insert(0, f"lost lines: {found.group(1)}")
    elif "Timeout" in " ".join(node.get("message") or "" for node in row.iter("failure")):
        hangs += 1
        notes = ["stopped at CTest's timeout"]
    else:
        unmeasured += 1
        notes = ["no row line: the test ended before it could print one"]
    print(f"{'failed ' if failed else 'ok     '}  {name}" + "".join(f"\n           {n}" for n in notes))
print()
print(f"cases tried: {tried} (skipped: {skipped})")
print(f"ended as specified: {specified}")
print(f"lost output: {lost}")
print(f"crashes or hangs: {hangs}")
if unmeasured:
    print(f"rows that measured nothing: {unmeasured}")
PY
exit "$status"
