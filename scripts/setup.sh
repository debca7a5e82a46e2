#!/usr/bin/env bash
# Installs what building, running and testing need, where it is missing (Debian 12).
# Sourced by run.sh and test.sh; installs nothing when everything is there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpixman-1-dev libpango1.0-dev libgtk-3-dev fonts-dejavu-core
  xvfb xauth xdotool imagemagick
  librsvg2-common x11-utils
  openbox xsettingsd appstream desktop-file-utils
  libclang-rt-14-dev
  libgtk-4-dev gobject-introspection libgirepository1.0-dev python3-gi gir1.2-gtk-4.0 valac gjs
  dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base
  gir1.2-gstreamer-1.0 libglib2.0-bin
  dpkg-dev lintian file
  locales libx11-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
