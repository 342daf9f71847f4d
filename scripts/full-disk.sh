# Sourced by test.sh after wine-env.sh: a really full disk for the log-file
# tests. As root, a 64 KB tmpfs under the build tree becomes drive Q: of the
# build's Wine prefix, and QUILLORY_FULL_DISK names it to the tests. Without
# root the tests that need it are skipped and say why.
full_disk_dir="$build/full-disk"
full_disk_link="$WINEPREFIX/dosdevices/q:"

full_disk_start() {
  if [ "$(id -u)" != 0 ]; then
    echo "test: not root, so no full disk; its test is skipped" >&2
    return 0
  fi
  mkdir -p "$full_disk_dir"
  if mountpoint -q "$full_disk_dir"; then umount -l "$full_disk_dir"; fi
  if ! mount -t tmpfs -o size=64k tmpfs "$full_disk_dir"; then
    echo "test: cannot mount a tmpfs, so no full disk; its test is skipped" >&2
    return 0
  fi
  ln -sfn "$full_disk_dir" "$full_disk_link"
  export QUILLORY_FULL_DISK=Q:
}

# After wine_stop, so that no Wine process keeps the mount busy.
full_disk_stop() {
  rm -f "$full_disk_link"
  if mountpoint -q "$full_disk_dir" 2>/dev/null; then umount -l "$full_disk_dir"; fi
}
