# Sourced after wine-env.sh, whose build and WINEPREFIX it takes, by the
# scripts whose tests need a small file system of their own: a tmpfs under the
# build tree, mapped as a drive of the build's Wine prefix. Mounting needs
# root. Provides wine_drive_mount and wine_drives_unmount.
wine_drives=()

# wine_drive_mount LETTER OPTIONS: mounts a tmpfs with mount's OPTIONS
# ("size=64k", "ro,size=64k") as drive LETTER: of the prefix. Says why and
# fails when it cannot.
wine_drive_mount() {
  local letter="$1" options="$2"
  local dir="$build/drive-$letter"
  if [ "$(id -u)" != 0 ]; then
    echo "drive ${letter^^}: not made: mounting a tmpfs needs root" >&2
    return 1
  fi
  mkdir -p "$dir"
  # A mount that an interrupted run left behind.
  if mountpoint -q "$dir"; then umount -l "$dir"; fi
  if ! mount -t tmpfs -o "$options" tmpfs "$dir"; then
    echo "drive ${letter^^}: not made: the tmpfs cannot be mounted" >&2
    return 1
  fi
  ln -sfn "$dir" "$WINEPREFIX/dosdevices/$letter:"
  wine_drives+=("$letter")
}

# After wine_stop, so that no Wine process keeps a mount busy.
wine_drives_unmount() {
  local letter dir
  for letter in "${wine_drives[@]}"; do
    dir="$build/drive-$letter"
    rm -f "$WINEPREFIX/dosdevices/$letter:"
    if mountpoint -q "$dir" 2>/dev/null; then umount -l "$dir"; fi
  done
  wine_drives=()
}
