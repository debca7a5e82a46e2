#!/usr/bin/env bash
# Installs the Debian packages that package.sh built in build-package with apt, runs the installed
# program headless, and builds and runs the examples against /usr: the host on the window layer,
# and the GTK 4 programs in C, Vala, Python and GJS, in code and from a GtkBuilder file. For a
# throwaway machine (CI) or one's own.
# Usage: scripts/install-packages.sh
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
root=$(dirname "$here")
build=$root/build-package

echo "== Installing the packages"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$build"/*.deb
TGC_BACKEND=headless TamselGaugeCounter --version
example=$(mktemp -d)
trap 'rm -rf "$example"' EXIT
cmake -S "$root/examples/window_host" -B "$example" >/dev/null
cmake --build "$example" >/dev/null
grep -qx 'TamselGaugeCounter_DIR:PATH=/usr/lib/.*/cmake/TamselGaugeCounter' \
  "$example/CMakeCache.txt"
for gtk4_example in gtk4_c gtk4_ui; do
  cmake -S "$root/examples/$gtk4_example" -B "$example/$gtk4_example" >/dev/null
  cmake --build "$example/$gtk4_example" >/dev/null
done
valac --pkg gtk4 --pkg tamsel-gauge-counter-gtk4 "$root/examples/vala/counters.vala" \
  -o "$example/vala-counters"
# Each example's window must appear; the host's is closed again by Escape, and the run fails on
# any other end. The GTK 4 examples have no key to close them and end at a signal. They run on a
# display and a session bus of their own, as on a desktop.
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  shows() {
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1)
    [ -n "$window" ] && echo "$window"
  }
  "$1" & pid=$!
  window=$(shows "^Counter host$") || { kill "$pid"; exit 1; }
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid"
  shift
  for program in "$@"; do
    $program & pid=$!
    shows "^Counters$" >/dev/null || { kill "$pid"; exit 1; }
    kill "$pid"
    wait "$pid" || true
  done' _ "$example/window_host" "$example/gtk4_c/counters" "$example/gtk4_ui/counters" \
  "$example/vala-counters" "/usr/bin/python3 $root/examples/python/counters.py" \
  "/usr/bin/python3 $root/examples/python/counters_ui.py" "gjs $root/examples/gjs/counters.js"
echo "PASS: the packages install, the program runs and the examples build and run against /usr"
