#!/bin/sh
# Quillory.exe must be a 32-bit GUI program that runs from its one file: it may
# import only DLLs that every Windows has, no MinGW runtime.
set -eu
exe="$1"
headers=$(i686-w64-mingw32-objdump -p "$exe")
echo "$headers" | grep -q 'file format pei-i386' || { echo "not PE32: $exe"; exit 1; }
echo "$headers" | grep -Eq 'Subsystem[[:space:]]+0*2[[:space:]]' || { echo "not a GUI program"; exit 1; }
dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $dlls)"
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|msvcrt|ole32|oleaut32|shlwapi|version|uxtheme)\.dll$'
bad=$(echo "$dlls" | grep -Ev "$allowed" || true)
[ -z "$bad" ] || { echo "imports DLLs not on every Windows: $bad"; exit 1; }
