#!/usr/bin/env bash
# The reliability rows of docs/reliability.md: every test of tests/reliability,
# with the rows that need root as well: a small file system filled up under
# the program folder (Wine drive R:) and one mounted read-only as a
# destination (drive P:). Prints every row with what it noted, then the
# figures of the table; fails when a row fails.
# scripts/reliability.sh [ctest args]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" python3
source "$here/wine-env.sh"
source "$here/wine-drive.sh"
need_display "$0" "$@"

mkdir -p "$build"
build_program

wine_start
trap 'wine_stop; wine_drives_unmount' EXIT
# Room for the program, its copy tool and a little more; the row fills it.
if wine_drive_mount r size=2m && wine_drive_mount p ro,size=64k; then
  export QUILLORY_RELIABILITY_FULL_DISK=R: QUILLORY_RELIABILITY_READ_ONLY=P:
else
  echo "reliability: no test disks, so their rows are skipped" >&2
fi

cd "$build"
junit="$build/reliability.xml"
status=0
ctest -L reliability -j "$(nproc)" --output-junit "$junit" "$@" >"$build/reliability.ctest.log" 2>&1 ||
  status=$?
tail -n 3 "$build/reliability.ctest.log"

python3 - "$junit" <<'PY'
import re
import sys
import xml.etree.ElementTree as tree

rows = tree.parse(sys.argv[1]).getroot().iter("testcase")
tried = specified = lost = hangs = skipped = 0
for row in rows:
    name = row.get("name")
    out = "".join(node.text or "" for node in row.iter("system-out"))
    if row.find("skipped") is not None or row.get("status") == "notrun":
        skipped += 1
        print(f"skipped  {name}")
        continue
    tried += 1
    failed = row.find("failure") is not None or row.get("status") == "fail"
    if not failed:
        specified += 1
    if "[lost output]" in out:
        lost += 1
    # A row CTest stopped at its timeout hung too.
    messages = " ".join(node.get("message") or "" for node in row.iter("failure"))
    if "[hang]" in out or "[crash]" in out or "Timeout" in messages + (row.get("status") or ""):
        hangs += 1
    notes = [line.strip() for line in out.splitlines()
             if re.match(r"(run took|service keys|crash dialogs|copy tool|handles|same second"
                         r"|log file kept|error box|the (copy tool|system|long))", line.strip())]
    print(f"{'failed ' if failed else 'ok     '}  {name}" + "".join(f"\n           {n}" for n in notes))
print()
print(f"cases tried: {tried} (skipped: {skipped})")
print(f"ended as specified: {specified}")
print(f"lost output: {lost}")
print(f"crashes or hangs: {hangs}")
PY
exit "$status"
