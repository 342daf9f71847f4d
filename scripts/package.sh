#!/usr/bin/env bash
# The package command: builds Quillory and its copy tool alone (no tests, no
# Wine, no display) and packs the zip a Windows user unpacks:
#   build-package/Quillory-<version>-win32.zip
# QUILLORY_TOOLCHAIN=cmake/clang-mingw-i686.cmake builds it with Clang, in
# build-package-clang-mingw-i686/ (a build folder keeps its compiler);
# QUILLORY_PACKAGE_BUILD names another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${QUILLORY_TOOLCHAIN:-}" ]; then
  # A relative path is taken from here, else from the source folder, as CMake does.
  toolchain="$QUILLORY_TOOLCHAIN"
  [ -f "$toolchain" ] || toolchain="$root/$toolchain"
  toolchain="$(cd "$(dirname "$toolchain")" && pwd)/$(basename "$toolchain")"
  build="${QUILLORY_PACKAGE_BUILD:-$root/build-package-$(basename "$toolchain" .cmake)}"
else
  toolchain="$root/cmake/mingw-i686.cmake"
  build="${QUILLORY_PACKAGE_BUILD:-$root/build-package}"
fi

# Only what the program needs: no Wine, no display, no GoogleTest.
"$root/scripts/setup.sh" --only cmake make g++-mingw-w64-i686-posix

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DQUILLORY_TESTS=OFF >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" >"$build.build.log" 2>&1 || { cat "$build.build.log"; exit 1; }
rm -f "$build"/Quillory-*-win32.zip
(cd "$build" && cpack -G ZIP >"$build.cpack.log" 2>&1) || { cat "$build.cpack.log"; exit 1; }
zip=$(ls "$build"/Quillory-*-win32.zip)
echo "package: $zip ($(stat -c %s "$zip") bytes)"
cmake -E tar tvf "$zip"
