#!/bin/sh
# Quillory.exe and its copy tool must be 32-bit programs that run from their
# one file, importing only DLLs that every Windows has, no MinGW runtime, and
# marked large-address-aware, so that 64-bit Windows gives them 4 GB of
# address space.
#   check_executable.sh EXE gui|console
set -eu
exe="$1"
case "${2:-gui}" in
  gui) subsystem=2 ;;
  console) subsystem=3 ;;
  *) echo "usage: check_executable.sh EXE gui|console"; exit 2 ;;
esac
headers=$(i686-w64-mingw32-objdump -p "$exe")
echo "$headers" | grep -q 'file format pei-i386' || { echo "not PE32: $exe"; exit 1; }
echo "$headers" | grep -Eq "Subsystem[[:space:]]+0*$subsystem[[:space:]]" ||
  { echo "not a ${2:-gui} program: $exe"; exit 1; }
# IMAGE_FILE_LARGE_ADDRESS_AWARE among the file header's characteristics.
echo "$headers" | grep -Eq '^[[:space:]]+large address aware$' ||
  { echo "not large-address-aware: $exe"; exit 1; }
dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $dlls)"
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|msvcrt|ole32|oleaut32|shlwapi|version|uxtheme)\.dll$'
bad=$(echo "$dlls" | grep -Ev "$allowed" || true)
[ -z "$bad" ] || { echo "imports DLLs not on every Windows: $bad"; exit 1; }
