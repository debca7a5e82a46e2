#!/usr/bin/env bash
# Builds the Debian packages (program, one package for each shared library and one for its
# development files, introspection data, the CMake package) in build-package, configured for /usr
# with Debian's build flags and without tests, and checks them with lintian, failing on any
# warning. With --install it then installs them and runs the examples against them
# (install-packages.sh).
# Usage: scripts/package.sh [--install]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

build=$root/build-package
echo "== Debian packages"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  configure_and_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/*.deb)
printf '%s\n' "${debs[@]}"

# lintian refuses to run as root unless told.
lintian --allow-root --fail-on warning --info "${debs[@]}"

if [ "${1:-}" = --install ]; then bash "$here/install-packages.sh"; fi
