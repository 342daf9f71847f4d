#!/usr/bin/env bash
# The copy tool's event log entries, where Wine writes them: Wine keeps no
# event log; ReportEventW writes each string of an entry to the debug channel
# "eventlog" (err: for an error entry, warn: for a warning), and ReportEventA
# notes its type and full ID on the channel "advapi". Only a Wine process
# started with those channels on shows them, on its own standard error, so
# this script starts the copy tool itself. The system's robocopy of the prefix
# is the stand-in, which exits with 1 for a copy, 8 for a failed one and 16
# without a source folder.
#   event_entries.sh COPY_TOOL BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
tool="$1"
export QUILLORY_BUILD="$2"
source "$3/scripts/wine-env.sh"
# Short names: Wine's debug channel cuts a long string.
work="$(mktemp -d "${TMPDIR:-/tmp}/qe.XXXXXX")"
# The stand-in lies in both system folders of the 64-bit prefix: the copy
# tool takes the one behind Sysnative, else its own system folder's.
robocopies=("$WINEPREFIX/drive_c/windows/system32/robocopy.exe"
            "$WINEPREFIX/drive_c/windows/syswow64/robocopy.exe")
put_back() {
  local robocopy
  for robocopy in "${robocopies[@]}"; do
    if [ -e "$robocopy.away" ]; then mv "$robocopy.away" "$robocopy"; fi
  done
}
trap 'rm -rf "$work"; put_back' EXIT
windows_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
# A path as the channel writes it: each backslash doubled.
channel_text() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
failed=0
fail() { echo "$case: $*"; echo "--- its output:"; cat "$work/$case.out"; failed=1; }

# run CASE EXPECTED_EXIT_CODE: the copy tool on $work/CASE/src and dst.
run() {
  case="$1"
  source="$(windows_path "$work/$case/src")"
  destination="$(windows_path "$work/$case/dst")"
  status=0
  WINEDEBUG=-all,+eventlog,fixme+advapi wine "$tool" "$source" "$destination" /E \
    </dev/null >"$work/$case.out" 2>&1 || status=$?
  [ "$status" = "$2" ] || fail "exit code $status, not $2"
}

# The text of the run's entries at LEVEL as the channel writes it (\r\n for
# CR LF): Wine 8 writes an entry's string on one line, Wine 10 a line of the
# channel for each of its lines.
entry_text() {
  grep -F -- "$1:eventlog:ReportEventW L\"" "$work/$case.out" |
    sed -e 's/^.*ReportEventW L"//' -e 's/"$//' | tr -d '\n'
}

# expect_entry LEVEL TYPE ID TEXT: one entry, of that type and ID, with TEXT.
expect_entry() {
  [ "$(grep -c 'fixme:advapi:ReportEventA' "$work/$case.out")" = 1 ] || fail "not one entry"
  [ "$(entry_text "$1")" = "$4" ] || fail "not the entry's text: $4"
  grep -Eqi "fixme:advapi:ReportEventA \([0-9a-f]+,$2,0x0000,$3," "$work/$case.out" ||
    fail "no entry of type $2 with ID $3"
}

expect_no_entry() {
  ! grep -q 'ReportEvent' "$work/$case.out" || fail "an entry where none belongs"
}

mkdir -p "$work/copied/src"
echo alpha >"$work/copied/src/a.txt"
run copied 1
expect_no_entry

mkdir -p "$work/failed/src" "$work/failed/dst/a.txt"
echo alpha >"$work/failed/src/a.txt"
run failed 8
expect_entry warn 0x0002 0x80000003 "robocopy hat nicht alles kopiert.\\r\\nrobocopy exit \
code 8: some files or folders could not be copied\\r\\nQuelle: $(channel_text "$source")\\r\\nZiel: \
$(channel_text "$destination")"

run no-source 16
expect_entry warn 0x0002 0x80000003 "robocopy hat nicht alles kopiert.\\r\\nrobocopy exit \
code 16: serious error, nothing was copied\\r\\nQuelle: $(channel_text "$source")\\r\\nZiel: \
$(channel_text "$destination")"

for robocopy in "${robocopies[@]}"; do
  if [ -e "$robocopy" ]; then mv "$robocopy" "$robocopy.away"; fi
done
run no-robocopy 16
put_back
expect_entry err 0x0001 0xc0000004 "robocopy kann nicht gestartet werden.\\r\\nQuillory copy \
tool: cannot run C:\\\\windows\\\\system32\\\\robocopy.exe: File not found (system error 2)"

[ "$failed" = 0 ] && echo "an entry for exit codes 8 and 16 and for a robocopy that cannot start, none for 1"
exit "$failed"
