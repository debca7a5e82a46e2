#!/usr/bin/env bash
# Builds the Debian packages (program, shared libraries, -dev) in build-package, configured for
# /usr with Debian's build flags and without tests, and checks them with lintian, failing on any
# error. With --install, or when CI=true (a throwaway machine), it then installs them with apt,
# runs the installed program headless, and builds and runs examples/window_host against /usr.
# Usage: scripts/package.sh [--install]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

install=false
if [ "${1:-}" = --install ] || [ "${CI:-}" = true ]; then install=true; fi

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
lintian --allow-root --fail-on error --info "${debs[@]}"

if ! $install; then exit 0; fi
echo "== Installing the packages"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debs[@]}"
TGC_BACKEND=headless TamselGaugeCounter --version
example=$(mktemp -d)
trap 'rm -rf "$example"' EXIT
cmake -S "$root/examples/window_host" -B "$example" >/dev/null
cmake --build "$example" >/dev/null
grep -qx 'TamselGaugeCounter_DIR:PATH=/usr/lib/.*/cmake/TamselGaugeCounter' \
  "$example/CMakeCache.txt"
# The example's window, closed again by Escape; the run fails on any other end.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" & pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Counter host$" | head -1)
  if [ -z "$window" ]; then kill "$pid"; exit 1; fi
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid"' _ "$example/window_host"
echo "PASS: the packages install, the program runs and an example builds against /usr"
