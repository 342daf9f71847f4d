#!/usr/bin/env bash
# The reliability rows of docs/reliability.md: every test of tests/reliability,
# with the rows that need root as well: a small file system filled up under
# the program folder (Wine drive R:) and one mounted read-only as a
# destination (drive P:). Prints every row with what it noted, then the
# figures of the table; fails when a row fails.
# scripts/reliability.sh [ctest args]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
source "$here/wine-env.sh"
need_display "$0" "$@"

mkdir -p "$build"
build_program

full_dir="$build/reliability-full"
read_only_dir="$build/reliability-read-only"
full_link="$WINEPREFIX/dosdevices/r:"
read_only_link="$WINEPREFIX/dosdevices/p:"

# After wine_stop, so that no Wine process keeps a mount busy.
disks_stop() {
  rm -f "$full_link" "$read_only_link"
  for dir in "$full_dir" "$read_only_dir"; do
    if mountpoint -q "$dir" 2>/dev/null; then umount -l "$dir"; fi
  done
}

wine_start
trap 'wine_stop; disks_stop' EXIT
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$full_dir" "$read_only_dir"
  disks_stop
  # Room for the program, its copy tool and a little more; the row fills it.
  mount -t tmpfs -o size=2m tmpfs "$full_dir"
  mount -t tmpfs -o ro,size=64k tmpfs "$read_only_dir"
  ln -sfn "$full_dir" "$full_link"
  ln -sfn "$read_only_dir" "$read_only_link"
  export QUILLORY_RELIABILITY_FULL_DISK=R: QUILLORY_RELIABILITY_READ_ONLY=P:
else
  echo "reliability: not root, so no test disks; their rows are skipped" >&2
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
