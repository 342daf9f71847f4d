# Sourced by the project's scripts and by the build's Wine wrapper
# (build/wine-run): the one environment that Wine runs in, an isolated prefix
# inside the build tree. Provides
#   root    the source folder
#   build   the build folder, QUILLORY_BUILD or build/, as an absolute path
# Wine's variables (WINEPREFIX, WINEARCH, ...), and wine_start, wine_stop and
# need_display.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Absolute, whatever the caller gave: Wine takes a relative prefix from the
# current folder of each process it starts.
build="$(realpath -m "${QUILLORY_BUILD:-$root/build}")"
export WINEPREFIX="$build/wineprefix"
# 64-bit, as the program runs on the Windows of its users: a 32-bit program
# under WOW64, whose System32 is redirected and which finds the 64-bit
# system's programs through Sysnative.
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono/Gecko install prompts, no desktop menu entries from the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine takes its language, its code pages and the encoding of Linux file names
# from the locale, so it is the same whatever the caller's: UTF-8, or a name
# beyond ASCII cannot be mapped onto the Linux file system, and one that every
# Debian has. Under it the system's texts (error messages, day names, the
# crash dialog) are Wine's English ones and the ANSI code page is 1252.
export LC_ALL=C.UTF-8
unset LANGUAGE

# Wine's first process in a prefix starts helper processes that inherit its
# output pipes; start the server and one quiet command first, so that no
# later caller (CTest above all) waits for those pipes.
wine_start() {
  # A build folder's prefix from before it was 64-bit: Wine refuses it.
  if grep -qs '^#arch=win32' "$WINEPREFIX/system.reg"; then
    wine_stop
    rm -rf "$WINEPREFIX"
  fi
  mkdir -p "$WINEPREFIX"
  # A server left running in this prefix (an interrupted run) is reused.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null
  wine_fonts
}

# The fonts the window has on Windows. Debian's Wine 8.0 looks for its own
# fonts (Marlett, which draws the caption buttons, Tahoma, MS Sans Serif) under
# a path that does not resolve (Z:\usr\share\wine\../fonts) and draws the
# buttons as letters: links in the prefix's font folder make them found.
# Courier New is not free; Liberation Mono has its metrics.
wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  for font in /usr/share/wine/fonts/*; do
    if [ -e "$font" ] && [ ! -e "$fonts/${font##*/}" ]; then ln -s "$font" "$fonts/"; fi
  done
  if ! grep -qs '^"Courier New"="Liberation Mono"' "$WINEPREFIX/user.reg"; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f \
      >/dev/null 2>&1 </dev/null
  fi
}

wine_stop() {
  wineserver -k 2>/dev/null || true
}

# Runs the rest of the calling script in a virtual display of its own when
# none is set.
need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec "$root/scripts/virtual-display.sh" "$@"
  fi
}
