#!/bin/sh
# no_build_traces.sh OBJDUMP SOURCE-FOLDER BUILD-FOLDER BIN-FOLDER
# Fails for each program or DLL in BIN-FOLDER whose PE headers hold a time
# stamp, or whose bytes hold the name of the source or the build folder.
set -eu
objdump="$1" source="$2" build="$3" bin="$4"
checked=0 failed=0
for file in "$bin"/*.exe "$bin"/*.dll; do
  [ -f "$file" ] || continue
  checked=$((checked + 1))
  headers=$(TZ=UTC0 "$objdump" -p "$file")
  # The file header's time, and the export table's of a DLL (in hex).
  stamp=$(echo "$headers" | sed -n 's/^Time\/Date[[:space:]]*\([A-Z]\)/\1/p')
  exported=$(echo "$headers" | sed -n 's/^Time\/Date stamp[[:space:]]*//p')
  if [ "$stamp" != "Thu Jan  1 00:00:00 1970" ] || [ "${exported:-0}" != 0 ]; then
    echo "${file##*/}: its headers hold a link time: $stamp${exported:+, exports $exported}"
    failed=1
  fi
  for folder in "$source" "$build"; do
    if grep -a -q -F "$folder" "$file"; then
      echo "${file##*/}: holds the name of the folder $folder"
      failed=1
    fi
  done
done
echo "$checked programs and DLLs checked"
[ "$checked" -gt 0 ] || { echo "no program in $bin"; exit 1; }
exit "$failed"
