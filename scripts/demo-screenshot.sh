# Sourced by demo.sh --screenshot, in a virtual display of its own that keeps
# its screen in the file QUILLORY_SCREEN: runs the demonstration's error end,
# presses OK in the error box, takes the picture of the window that stays and
# closes it with Alt+F4, as a user would.

# The id of the visible window with the given title, once there is one; the
# hidden application window (the taskbar entry) has the title too, at 1x1.
demo_window() {
  local title="$1" id WINDOW X Y WIDTH HEIGHT SCREEN
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if [ "$WIDTH" -gt 1 ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  echo "demo: no window \"$title\" came up within 60 s" >&2
  return 1
}

# demo_screenshot FOLDER EXE SHOT: runs EXE (a Windows path) in FOLDER and
# writes the picture to SHOT; returns the program's exit code. When a step
# fails it ends the script with 1 (and the caller's wine_stop the program).
demo_screenshot() {
  local folder="$1" exe="$2" shot="$3" program box window status=0 taken=0 WINDOW X Y WIDTH HEIGHT SCREEN
  local key='HKCU\Software\Wine\X11 Driver'
  # No window manager draws a frame in the virtual display: Wine draws it
  # itself, caption buttons included, as Windows does. Only for this run.
  wine reg add "$key" /v Decorated /d N /f >/dev/null 2>&1 </dev/null
  (cd "$folder" && exec wine "$exe") &
  program=$!
  # Each step can fail, and errexit does not hold in a function called in a
  # condition: the chain stops at the first.
  if box="$(demo_window Quillory)" &&
    timeout 30 xdotool windowfocus --sync "$box" key Return &&
    window="$(demo_window '  Quillory')" &&
    xdotool mousemove 0 0 &&
    eval "$(xdotool getwindowgeometry --shell "$window")" &&
    python3 "$here/screenshot.py" "$QUILLORY_SCREEN" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shot" &&
    timeout 30 xdotool windowfocus --sync "$window" key alt+F4; then
    taken=1
    echo "The window after the error end is in $shot."
    wait "$program" || status=$?
  fi
  wine reg delete "$key" /v Decorated /f >/dev/null 2>&1 </dev/null
  if [ "$taken" = 0 ]; then
    echo "demo: no screenshot" >&2
    exit 1
  fi
  return "$status"
}
