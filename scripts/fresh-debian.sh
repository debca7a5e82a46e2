#!/usr/bin/env bash
# Runs COMMAND in a pristine Debian 12 root, as a new machine would: a minimal base system
# (mmdebstrap's minbase variant, made once a day and kept as a tarball in the user's cache),
# unpacked into a temporary folder with /proc, /dev and /sys bound in, holding a clean clone of
# the committed project and a copy of the shared folder beside it. COMMAND runs there as root,
# in the clone, with a plain environment (CI is passed through). On exit, on a signal too,
# every process left in the root is killed, the binds are undone and the folder is removed.
# Usage: scripts/fresh-debian.sh COMMAND...   (for example: bash scripts/test.sh)
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 COMMAND..." >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=CI,XDG_CACHE_HOME,HOME bash "$0" "$@"
fi

project=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
name=$(basename "$project")
shared=$(dirname "$project")/shared

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap
fi

# The base system of the day, from the same package sources as this machine's.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tamsel-gauge-counter
tarball=$cache/debian-12-minbase-$(date +%F).tar.zst
if [ ! -f "$tarball" ]; then
  mkdir -p "$cache"
  rm -rf "$cache"/*.tar.zst
  sources=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -s "$file" ] && grep -q bookworm "$file"; then sources+=("$file"); fi
  done
  echo "== A Debian 12 root for $(date +%F)"
  partial=$cache/partial.tar.zst
  mmdebstrap --quiet --variant=minbase bookworm "$partial" "${sources[@]}"
  mv "$partial" "$tarball"
fi

work=$(mktemp -d)
target=$work/root
mounted=()

# Kills what still runs in the root (daemons a test left, or COMMAND itself after a signal), undoes
# the binds and removes the folder, but never while anything is still mounted under it: removing a
# bound /dev would remove the machine's own.
cleanup() {
  local status=$? link pid mount
  trap - EXIT INT TERM HUP
  for link in /proc/[0-9]*/root; do
    if [ "$(readlink "$link" 2>/dev/null)" = "$target" ]; then
      pid=${link#/proc/}
      kill -KILL "${pid%/root}" 2>/dev/null || true
    fi
  done
  for mount in "${mounted[@]}"; do
    umount --recursive "$mount" 2>/dev/null || umount --recursive --lazy "$mount"
  done
  if findmnt --list --noheadings --output TARGET | grep -q "^$work/"; then
    echo "fresh-debian.sh: $work is still mounted; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir "$target"
tar -C "$target" -xf "$tarball"
for dir in proc dev sys; do
  mount --rbind "/$dir" "$target/$dir"
  mounted=("$target/$dir" "${mounted[@]}")
  # Unmounting the root's copy must not unmount the machine's own.
  mount --make-rslave "$target/$dir"
done
cp /etc/resolv.conf "$target/etc/resolv.conf"

mkdir -p "$target/work"
git clone --quiet --no-hardlinks "$project" "$target/work/$name"
if [ -d "$shared" ]; then cp -r "$shared" "$target/work/shared"; fi

environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
if [ -n "${CI:-}" ]; then environment+=("CI=$CI"); fi
# In the background, so that a signal is handled at once rather than when COMMAND ends.
chroot "$target" env -i "${environment[@]}" bash -c 'cd "/work/$1" && shift && exec "$@"' \
  _ "$name" "$@" &
wait $!
