# Sourced, with the command's own arguments in place, by the commands that
# run the program under Wine (test.sh, reliability.sh, demo.sh, bench.sh):
# their one start. Before it a command may set
#   setup_packages   what it needs beyond the set-up's list (python3, ...)
#   build_options    CMake options for its build folder (the bench's)
#   own_screen=1     a virtual display of its own whose frame buffer is kept
#                    in the file QUILLORY_SCREEN, even when DISPLAY is set
# and QUILLORY_BUILD its build folder (build/ by default). Then it installs
# what is missing, sets Wine's environment, runs the rest of the command in a
# virtual display when none is set (the command starts again there), builds,
# starts Wine in the build's prefix, and stops Wine and unmounts the test
# disks of wine-drive.sh when the command exits. The command then has root
# and build from wine-env.sh and the functions of wine-drive.sh and build.sh.
"$(dirname "${BASH_SOURCE[0]}")/setup.sh" ${setup_packages[@]+"${setup_packages[@]}"}
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
source "$root/scripts/wine-drive.sh"
source "$root/scripts/build.sh"
if [ "${own_screen:-0}" = 1 ]; then
  if [ -z "${QUILLORY_SCREEN:-}" ]; then
    exec env -u DISPLAY "$root/scripts/virtual-display.sh" --screen "$0" "$@"
  fi
else
  need_display "$0" "$@"
fi
echo "Building Quillory in $build ..."
configure_and_build "$build" ${build_options[@]+"${build_options[@]}"}
wine_start
trap 'wine_stop; wine_drives_unmount' EXIT
