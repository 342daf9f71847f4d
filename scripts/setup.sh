#!/usr/bin/env bash
# Installs what building and testing needs, and nothing when it is all there.
# Without root it only tells what is missing.
set -euo pipefail

packages=(wine wine32:i386 wine64 g++-mingw-w64-i686-posix xvfb xauth googletest)
[ "${QUILLORY_SETUP_EXTRA:-}" ] && read -r -a extra <<<"$QUILLORY_SETUP_EXTRA" && packages+=("${extra[@]}")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }

need_arch=0
dpkg --print-foreign-architectures | grep -qx i386 || need_arch=1
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done

if [ "$need_arch" = 0 ] && [ ${#missing[@]} = 0 ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "setup: missing on this machine:" >&2
  [ "$need_arch" = 1 ] && echo "  the i386 architecture (dpkg --add-architecture i386)" >&2
  for p in "${missing[@]}"; do echo "  package $p" >&2; done
  echo "setup: run this script as root to install them" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$need_arch" = 1 ]; then dpkg --add-architecture i386; fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq "${missing[@]}" >/dev/null
