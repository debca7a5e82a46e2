#!/usr/bin/env bash
# Installs the Debian packages that package.sh built in build-package with apt and runs the
# examples against /usr. First, as apt would install each library's package on a machine with
# nothing installed (a simulation with an empty package database), the GTK 4 widget's and the
# face's must not bring GTK 3, nor the face's GTK 4. Then the widget's package and its
# introspection data alone must be enough for the Python example. Then all of them: the
# installed program runs headless, and the host on the window layer and the GTK 4 programs in C,
# Vala, Python and GJS, in code and from a GtkBuilder file, are built and run. For a throwaway
# machine (CI) or one's own (it removes our packages first).
# Usage: scripts/install-packages.sh
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
root=$(dirname "$here")
build=$root/build-package
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
empty=$(mktemp)
example=$(mktemp -d)
trap 'rm -rf "$empty" "$example"' EXIT

echo "== What each library's package brings"
# library package | packages it must not bring
while read -r package unwanted; do
  brought=$(apt-get install --no-install-recommends -s -o Dir::State::status="$empty" \
    "$build/$package"_*.deb | sed -n 's/^Inst \([^ ]*\).*/\1/p')
  grep -qx "$package" <<<"$brought" || fail "apt would not install $package"
  for name in $unwanted; do
    if grep -qx "$name" <<<"$brought"; then fail "$package brings $name"; fi
  done
done <<EOF
libtamsel-gauge-counter-gtk4-1 libgtk-3-0 libatk1.0-0 libtamsel-gauge-counter-window1
libtamsel-gauge-counter-face1 libgtk-3-0 libgtk-4-1
EOF

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
apt_install() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}
ours=$(for deb in "$build"/*.deb; do dpkg-deb -f "$deb" Package; done)
installed_ours() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $ours 2>/dev/null | sed -n 's/^ii *//p'
}
installed=$(installed_ours || true)
if [ -n "$installed" ]; then "${as_root[@]}" apt-get remove -y -qq $installed; fi

# Each example's window must appear; the host's (the first argument, if any) is closed again by
# Escape, and the run fails on any other end. The GTK 4 examples have no key to close them and
# end at a signal. They run on a display and a session bus of their own, as on a desktop.
run_examples() {
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    shows() {
      local window
      window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1)
      [ -n "$window" ] && echo "$window"
    }
    host=$1
    shift
    if [ -n "$host" ]; then
      "$host" & pid=$!
      window=$(shows "^Counter host$") || { kill "$pid"; exit 1; }
      xdotool windowfocus --sync "$window" key Escape
      wait "$pid"
    fi
    for program in "$@"; do
      $program & pid=$!
      shows "^Counters$" >/dev/null || { kill "$pid"; exit 1; }
      kill "$pid"
      wait "$pid" || true
    done' _ "$@"
}
python_example="/usr/bin/python3 $root/examples/python/counters.py"

echo "== The GTK 4 widget's package and its introspection data alone"
apt_install "$build"/libtamsel-gauge-counter-gtk4-1_*.deb "$build"/gir1.2-tgc-1.0_*.deb
[ "$(installed_ours | sort | xargs)" = "gir1.2-tgc-1.0 libtamsel-gauge-counter-gtk4-1" ] ||
  fail "more of our packages are installed than the widget's two: $(installed_ours | xargs)"
run_examples "" "$python_example" || fail "the Python example does not run on the widget's packages"

echo "== Installing the packages"
apt_install "$build"/*.deb
TGC_BACKEND=headless TamselGaugeCounter --version
cmake -S "$root/examples/window_host" -B "$example/window_host" >/dev/null
cmake --build "$example/window_host" >/dev/null
grep -qx 'TamselGaugeCounter_DIR:PATH=/usr/lib/.*/cmake/TamselGaugeCounter' \
  "$example/window_host/CMakeCache.txt"
for gtk4_example in gtk4_c gtk4_ui; do
  cmake -S "$root/examples/$gtk4_example" -B "$example/$gtk4_example" >/dev/null
  cmake --build "$example/$gtk4_example" >/dev/null
done
valac --pkg gtk4 --pkg tamsel-gauge-counter-gtk4 "$root/examples/vala/counters.vala" \
  -o "$example/vala-counters"
run_examples "$example/window_host/window_host" "$example/gtk4_c/counters" \
  "$example/gtk4_ui/counters" "$example/vala-counters" "$python_example" \
  "/usr/bin/python3 $root/examples/python/counters_ui.py" "gjs $root/examples/gjs/counters.js"
echo "PASS: the packages install, the program runs and the examples build and run against /usr"
