#!/usr/bin/env bash
# The package command: builds Quillory, its copy tool and the tests (no Wine,
# no display) and packs the two zips:
#   build-package/Quillory-<version>-win32.zip        what a Windows user unpacks
#   build-package/Quillory-tests-<version>-win32.zip  the tests, run on Windows
#                                                     by its run-tests.cmd
#   scripts/package.sh [--program-only]
# --program-only builds and packs the program alone, without GoogleTest.
# QUILLORY_TOOLCHAIN=cmake/clang-mingw-i686.cmake builds with Clang, in
# build-package-clang-mingw-i686/ (a build folder keeps its compiler);
# QUILLORY_PACKAGE_BUILD names another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=ON
case "${1:-}" in
  "") ;;
  --program-only) tests=OFF ;;
  *)
    echo "usage: scripts/package.sh [--program-only]" >&2
    exit 2
    ;;
esac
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

# Only what the build needs: no Wine, no display; GoogleTest's sources for
# the tests.
needed=(cmake make g++-mingw-w64-i686-posix)
if [ "$tests" = ON ]; then needed+=(googletest); fi
"$root/scripts/setup.sh" --only "${needed[@]}"

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DQUILLORY_TESTS="$tests" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" >"$build.build.log" 2>&1 || { cat "$build.build.log"; exit 1; }
rm -f "$build"/Quillory-*-win32.zip
(cd "$build" && cpack -G ZIP >"$build.cpack.log" 2>&1) || { cat "$build.cpack.log"; exit 1; }
for zip in "$build"/Quillory-*-win32.zip; do
  echo "package: $zip ($(stat -c %s "$zip") bytes)"
done
if [ "$tests" = ON ] && [ ! -f "$build"/Quillory-tests-*-win32.zip ]; then
  echo "package: no test package: GoogleTest's sources are missing (QUILLORY_GTEST_SOURCE)" >&2
  exit 1
fi
cmake -E tar tvf "$build"/Quillory-[0-9]*-win32.zip
