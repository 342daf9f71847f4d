#!/bin/sh
# Quillory.exe started with no display at all (DISPLAY unset): the application
# window cannot be made. The program must end as every end does, with exit
# code 0, and not in std::terminate; no box can be seen without a display.
#
# no_display.sh WINE_RUN QUILLORY_EXE
set -u
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp "$2" "$folder/Quillory.exe"
cd "$folder" || exit 1
env -u DISPLAY timeout 120 "$1" "$folder/Quillory.exe" >"$folder/out.txt" 2>&1
code=$?
if grep -q "terminate called" "$folder/out.txt"; then
  echo "the program ended in std::terminate:"
  cat "$folder/out.txt"
  exit 1
fi
if [ "$code" != 0 ]; then
  echo "exit code $code, not 0:"
  cat "$folder/out.txt"
  exit 1
fi
echo "exit code 0 without a display"
