# Sourced by the project's scripts: one isolated Wine prefix inside the build tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD:-$root/build}"
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono/Gecko install prompts, no desktop menu entries from the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine's first process in a prefix starts helper processes that inherit its
# output pipes; start the server and one quiet command first, so that no
# later caller (CTest above all) waits for those pipes.
wine_start() {
  mkdir -p "$WINEPREFIX"
  # A server left running in this prefix (an interrupted run) is reused.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null
  # The desktop process (explorer.exe /desktop) starts with the first window
  # and would hold the output of the test that made it: start it here, with
  # rundll32, which makes a window and ends.
  wine rundll32.exe >/dev/null 2>&1 </dev/null
}

wine_stop() {
  wineserver -k 2>/dev/null || true
}

# Runs the rest of the calling script inside a virtual display when none is set.
need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# QUILLORY_TOOLCHAIN names another toolchain file, for example
# cmake/clang-mingw-i686.cmake (best with a build folder of its own).
build_program() {
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="${QUILLORY_TOOLCHAIN:-$root/cmake/mingw-i686.cmake}" \
    -DCMAKE_BUILD_TYPE=Release >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; return 1; }
  cmake --build "$build" -j "$(nproc)" >"$build.build.log" 2>&1 || { cat "$build.build.log"; return 1; }
}
