#!/usr/bin/env bash
# Fuzzes the program's portable text handling natively with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, every target at once for the
# given time: scripts/fuzz.sh [seconds per target, default 120].
# Prints the executions and findings of every target and fails on a finding;
# the input that broke a target is kept under $QUILLORY_BUILD/fuzz/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD:-$root/build}"
out="$build/fuzz"
seconds="${1:-120}"
# libFuzzer takes a time of 0 as "no limit".
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [seconds per target, at least 1]" >&2
  exit 2
fi

# Only the fuzzing needs clang and its runtime libraries (libFuzzer and the
# sanitizers), whose package carries clang's version: the newest clang++-N
# that is installed together with its libclang-rt-N-dev.
fuzz_clang() {
  local cxx
  for cxx in $(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2 -rn | uniq); do
    if dpkg-query -W -f='${Status}' "libclang-rt-${cxx#clang++-}-dev" 2>/dev/null |
      grep -q '^install ok installed$'; then
      echo "$cxx"
      return
    fi
  done
}
cxx="$(fuzz_clang)"
if [ -z "$cxx" ]; then
  # None yet: the distribution's default clang with its runtime, under the
  # same names on every release (clang 14 on Debian 12, 19 on Debian 13).
  "$root/scripts/setup.sh" --only clang libclang-rt-dev
  cxx="$(fuzz_clang)"
fi
[ -n "$cxx" ] || { echo "fuzz: no clang++-N with its libclang-rt-N-dev after the set-up" >&2; exit 1; }

# name and the program sources each target needs beside its own.
targets=(
  "folder_part_fuzz"
  "quote_folder_fuzz run/PlaceholdersText.cpp"
  "placeholders_fuzz run/PlaceholdersText.cpp"
  "line_splitter_fuzz run/LogLines.cpp"
)

mkdir -p "$out/findings"
for entry in "${targets[@]}"; do
  read -r name sources <<<"$entry"
  bin="$out/$name"
  # Rebuilt when anything it may include has changed since.
  if [ ! -x "$bin" ] || [ -n "$(find "$root/fuzz" "$root/run" "$root/win" -newer "$bin" -print -quit)" ]; then
    srcs=("$root/fuzz/$name.cpp")
    for s in $sources; do srcs+=("$root/$s"); done
    "$cxx" -std=c++20 -O1 -g -Wall -Wextra -Werror -I"$root" \
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
      "${srcs[@]}" -o "$bin"
  fi
done

pids=()
# An interrupted run stops its fuzzers too.
trap 'kill "${pids[@]}" 2>/dev/null || true' INT TERM
for entry in "${targets[@]}"; do
  read -r name _ <<<"$entry"
  # The corpus grows from run to run, so later runs start where earlier ones got.
  mkdir -p "$out/corpus/$name"
  "$out/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$name-" "$out/corpus/$name" \
    >"$out/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
echo "| target | seconds | executions | findings |"
echo "|---|---|---|---|"
for i in "${!targets[@]}"; do
  read -r name _ <<<"${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)"
  findings=0
  if [ "$rc" != 0 ]; then
    findings=1
    failed=1
  fi
  echo "| $name | $seconds | ${runs:-?} | $findings |"
  if [ "$rc" != 0 ]; then
    echo "fuzz: $name found a fault (exit $rc); its input is under $out/findings:" >&2
    grep -E 'property broken|ERROR: |runtime error|^SUMMARY|Test unit written' "$out/$name.log" >&2 || true
  fi
done
exit "$failed"
