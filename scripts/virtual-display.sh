#!/usr/bin/env bash
# Runs a command in a virtual display of its own, which ends with it:
#   scripts/virtual-display.sh [--screen] [--size WIDTHxHEIGHT] COMMAND [ARG...]
# With --screen, Xvfb keeps its frame buffer in an XWD file, named to the
# command in QUILLORY_SCREEN, from which a screenshot can be cut. The screen
# is 1280x1024 unless --size gives another (1024x768, the desktop of GitHub's
# hosted Windows runners).
#
# Xvfb -displayfd takes the first display number it can listen on. xvfb-run -a
# looks at lock files only: beside another /tmp that shares this network (a
# chroot), whose X server listens on an abstract socket, it picks a taken
# number and the server fails. Only a client with the cookie of the private
# authority file gets in, so no other program on the machine can reach the
# windows of a test.
set -euo pipefail
screen=0
size=1280x1024
if [ "${1:-}" = --screen ]; then
  screen=1
  shift
fi
if [ "${1:-}" = --size ]; then
  size="${2:-}"
  shift 2 || true
fi
if [ $# = 0 ] || ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "usage: scripts/virtual-display.sh [--screen] [--size WIDTHxHEIGHT] COMMAND [ARG...]" >&2
  exit 2
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/quillory-display.XXXXXX")"
xvfb=""
stop() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop EXIT

export XAUTHORITY="$dir/Xauthority"
cookie="$(mcookie)"
touch "$XAUTHORITY"
# The server takes the cookie of every entry in its file, whatever display it
# names; a client looks for the entry of its own display, added below once
# the number is known.
xauth add :0 . "$cookie"
options=(-screen 0 "${size}x24" -nolisten tcp -auth "$XAUTHORITY")
if [ "$screen" = 1 ]; then options+=(-fbdir "$dir"); fi
mkfifo "$dir/display"
Xvfb -displayfd 3 "${options[@]}" 3>"$dir/display" >"$dir/Xvfb.log" 2>&1 &
xvfb=$!
# Xvfb writes the number once it accepts clients; end of file if it failed.
number=""
read -r number <"$dir/display" || true
if [ -z "$number" ]; then
  echo "virtual-display: Xvfb did not start:" >&2
  cat "$dir/Xvfb.log" >&2
  exit 1
fi
xauth add ":$number" . "$cookie"
export DISPLAY=":$number"
if [ "$screen" = 1 ]; then export QUILLORY_SCREEN="$dir/Xvfb_screen0"; fi

status=0
"$@" || status=$?
exit "$status"
