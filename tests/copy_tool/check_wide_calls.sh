#!/bin/sh
# The copy tool takes its command line and starts robocopy through the wide
# calls, GetCommandLineW and CreateProcessW: the ANSI ones would turn every
# character outside the code page into "?". It imports neither ANSI one.
# check_wide_calls.sh copy_tool.exe
set -eu
exe="$1"
# An import's line is its address, hint and name; binutils 2.44 (Debian 13)
# puts an ordinal column between address and hint.
imports=$(i686-w64-mingw32-objdump -p "$exe" | awk '/^[[:space:]]*DLL Name:/ { dll = tolower($3) }
  dll == "kernel32.dll" && (NF == 3 || NF == 4) && $1 ~ /^[0-9a-f]+$/ { print $NF }')
status=0
for call in GetCommandLineW CreateProcessW; do
  echo "$imports" | grep -qx "$call" || { echo "does not import $call: $exe"; status=1; }
done
for call in GetCommandLineA CreateProcessA; do
  ! echo "$imports" | grep -qx "$call" || { echo "imports $call: $exe"; status=1; }
done
[ "$status" = 0 ] && echo "imports GetCommandLineW and CreateProcessW, neither ANSI one"
exit "$status"
