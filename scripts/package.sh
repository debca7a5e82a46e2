#!/usr/bin/env bash
# Builds the Debian packages (program, shared libraries, -dev) in build-package, configured for
# /usr with Debian's build flags and without tests, and checks them with lintian, failing on any
# error. With --install, or when CI=true (a throwaway machine), it then installs them with apt,
# runs the installed program headless, and builds and runs the examples against /usr: the host
# on the window layer, the C GTK 4 program and the Python one.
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
cmake -S "$root/examples/gtk4_c" -B "$example/gtk4_c" >/dev/null
cmake --build "$example/gtk4_c" >/dev/null
# Each example's window must appear; the host's is closed again by Escape, and the run fails on
# any other end. The GTK 4 examples have no key to close them and end at a signal.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  shows() {
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1)
    [ -n "$window" ] && echo "$window"
  }
  "$1" & pid=$!
  window=$(shows "^Counter host$") || { kill "$pid"; exit 1; }
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid"
  for program in "$2" "/usr/bin/python3 $3"; do
    $program & pid=$!
    shows "^Counters$" >/dev/null || { kill "$pid"; exit 1; }
    kill "$pid"
    wait "$pid" || true
  done' _ "$example/window_host" "$example/gtk4_c/counters" "$root/examples/python/counters.py"
echo "PASS: the packages install, the program runs and the examples build and run against /usr"
