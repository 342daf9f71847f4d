#!/usr/bin/env bash
# Installs the Debian packages that the project's commands use, and says
# nothing when they are all there. Without root it lists what is missing and
# fails.
#   scripts/setup.sh [PACKAGE...]         what building and testing under Wine
#                                         needs, and the packages named
#   scripts/setup.sh --only PACKAGE...    the packages named, nothing else
set -euo pipefail

# What the build and the scripts call beyond a bare Debian: cmake and ctest,
# make (the generator CMake drives), the cross compiler with its binutils
# (tests/check_executable.sh runs i686-w64-mingw32-objdump), GoogleTest's
# sources, Wine's 64-bit half for the tests' prefix, which is 64-bit as the
# Windows of the users is, and its 32-bit half for the program (and for the
# one test of the copy tool on 32-bit Windows, in a 32-bit prefix), Xvfb with
# xauth for the virtual display, and the fonts of the window: Wine's own
# (Marlett draws the caption buttons) and Liberation Mono, which has the
# metrics of Courier New.
packages=(cmake make g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest
  wine wine32:i386 wine64 xvfb xauth fonts-wine fonts-liberation)
if [ "${1:-}" = --only ]; then
  shift
  packages=()
fi
packages+=("$@")
# The Clang toolchain file (QUILLORY_TOOLCHAIN) needs Clang and its linker.
case "${QUILLORY_TOOLCHAIN:-}" in *clang*) packages+=(clang lld) ;; esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }

need_arch=0
if printf '%s\n' "${packages[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_arch=1
fi
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done

if [ "$need_arch" = 0 ] && [ ${#missing[@]} = 0 ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "setup: missing on this machine:" >&2
  if [ "$need_arch" = 1 ]; then echo "  the i386 architecture (dpkg --add-architecture i386)" >&2; fi
  for p in "${missing[@]}"; do echo "  package $p" >&2; done
  echo "setup: run as root to install them" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$need_arch" = 1 ]; then dpkg --add-architecture i386; fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
# Only what the list names and what it depends on: the recommendations of
# Wine alone (sound, video, OpenGL, printing) would add some 300 MB.
if ! { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: the installation failed" >&2
  exit 1
fi
