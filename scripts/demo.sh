#!/usr/bin/env bash
# The main command: a demonstration backup under Wine. Installs and builds what
# is missing, lays out a program folder with sample data, runs Quillory in it
# on your display (or a virtual one when none is set), then prints the log
# file it wrote and the tree it copied.
#
#   scripts/demo.sh            a complete run: the window closes by itself
#   scripts/demo.sh --error    robocopy.exe left out: the error box, then the
#                              window with the output so far until you close it
#   scripts/demo.sh --screenshot [FILE.png]
#                              the error end in a virtual display of its own:
#                              OK in the box, a picture of the window (by
#                              default docs/screenshot.png), then Alt+F4
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mode="${1:-}"
case "$mode" in
  "") ;;
  --error)
    if [ -z "${DISPLAY:-}" ]; then
      echo "demo: --error waits for you to close the window: it needs a display you can see" >&2
      exit 1
    fi
    ;;
  # xdotool presses the keys, python3 writes the picture, in a virtual
  # display of its own.
  --screenshot)
    setup_packages=(xdotool python3)
    own_screen=1
    ;;
  *)
    echo "usage: scripts/demo.sh [--error | --screenshot [FILE.png]]" >&2
    exit 2
    ;;
esac
source "$here/start.sh"
if [ "$mode" = --screenshot ]; then shot="$(realpath -m "${2:-$root/docs/screenshot.png}")"; fi

demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/Data/Documents/Letters" "$demo/Data/Documents/Photos"
cp "$build/bin/Quillory.exe" "$demo/"
if [ "$mode" = "" ]; then
  # Wine's own robocopy is a stub that copies nothing: the stand-in takes its
  # place, as robocopy.exe beside the program, where Quillory looks for it.
  cp "$build/bin/robocopy_standin.exe" "$demo/robocopy.exe"
fi
printf 'Dear Sir or Madam,\r\nplease find attached ...\r\n' >"$demo/Data/Documents/Letters/letter.txt"
printf 'Groceries: bread, milk, apples\r\n' >"$demo/Data/Documents/notes.txt"
head -c 20000 /dev/urandom >"$demo/Data/Documents/Photos/holiday.jpg"

# Windows sees the folder as C:\Quillory, as a user would lay it out.
ln -sfn "$demo" "$WINEPREFIX/drive_c/Quillory"
folder='C:\Quillory'
cat >"$demo/system.ini" <<EOF
[ExecuteBefore]
List=cmd /c echo Files to back up: & dir /b /s "$folder\\Data"
[ExecuteAfter]
Done=cmd /c echo The preparations are done; the copies come next.
[Directories]
$folder\\Data\\Music=$folder\\Backup\\@Weekday\\Music
$folder\\Data\\Documents=$folder\\Backup\\@Weekday\\Documents
[Configuration]
Parameters=@sourcedir @myDestinationdir /E /R:1 /W:1
EOF
sed -i 's/$/\r/' "$demo/system.ini"

echo
echo "Program folder: $demo ($folder)"
echo "--- system.ini ---"
tr -d '\r' <"$demo/system.ini"
echo "------------------"
echo "Running Quillory.exe under Wine on display $DISPLAY ..."
if [ "$mode" = --error ]; then
  echo "(robocopy.exe is missing: an error box comes up, then the window; close it to go on)"
fi
status=0
if [ "$mode" = --screenshot ]; then
  source "$here/demo-screenshot.sh"
  demo_screenshot "$demo" "$folder\\Quillory.exe" "$shot" || status=$?
else
  (cd "$demo" && wine "$folder\\Quillory.exe") || status=$?
fi
echo "Quillory ended with exit code $status."
echo

log="$(ls "$demo"/Logs/*.log 2>/dev/null | head -n 1 || true)"
if [ -n "$log" ]; then
  echo "--- the log file it wrote: Logs/$(basename "$log") ---"
  tr -d '\r' <"$log"
  echo "-----------------------------------------------"
else
  echo "No log file was written (a run that ends in an error writes none)."
fi
echo
echo "--- the tree it copied: Backup/ ---"
if [ -d "$demo/Backup" ]; then
  (cd "$demo" && find Backup | sort)
else
  echo "(nothing)"
fi
