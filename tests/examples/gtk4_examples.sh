#!/usr/bin/env bash
# The GTK 4 examples built and run against an installed SDK, as an embedder would: the build is
# installed into a temporary prefix (the widget's library, its introspection data and development
# files only, as a GTK 4 program's author installs them), the C examples are built there through
# pkg-config alone and the Vala one with valac through the installed vapi, and they, the Python
# and the GJS examples run on Xvfb. After a click on "12356.89" each of their three counters must
# show the face that render_face paints for the value they start at and then for that value, at
# scale 1 and, for the C example, at scale 2.
# Usage: gtk4_examples.sh BUILD_DIR RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
run_under_xvfb "$@"
build=$1 render_face=$2 out=$3
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
rm -rf "$out"
mkdir -p "$out"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
for component in gtk4 introspection gtk4_dev; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
pc=$(find "$prefix" -name tamsel-gauge-counter-gtk4.pc)
[ -n "$pc" ] || fail "no tamsel-gauge-counter-gtk4.pc installed"
libdir=$(dirname "$(dirname "$pc")")
export PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --variable=libdir tamsel-gauge-counter-gtk4 | xargs realpath)" = "$(realpath "$libdir")" ] ||
  fail "the pkg-config file does not point into the prefix"

for example in gtk4_c gtk4_ui; do
  cmake -S "$examples/$example" -B "$prefix/$example" >"$out/$example-build.log" 2>&1 &&
    cmake --build "$prefix/$example" >>"$out/$example-build.log" 2>&1 ||
    fail "$example does not build against the installed package (see $out/$example-build.log)"
done
# valac finds the vapi in the prefix's vapi folder, the header and library through the
# pkg-config module of the same name, and GTK 4's binding through the vapi's .deps file alone.
mkdir "$prefix/vala"
(cd "$prefix/vala" && valac --vapidir "$prefix/share/vala/vapi" --pkg tamsel-gauge-counter-gtk4 \
  -X -Wl,-rpath,"$libdir" "$examples/vala/counters.vala" -o counters) >"$out/vala-build.log" 2>&1 ||
  fail "the Vala example does not build against the installed package (see $out/vala-build.log)"
if grep -q -i "warning" "$out/vala-build.log"; then
  fail "valac or the C compiler warned (see $out/vala-build.log)"
fi
for program in gtk4_c/counters gtk4_ui/counters vala/counters; do
  if ldd "$prefix/$program" | grep -q "$build"; then
    fail "$program found a library of the build tree"
  fi
done

# The counters lie in a column 12 pixels in from the window's edges, 12 apart, each 324 x 52 at
# its natural size; the button comes below them.
readonly SIZE=(324 52) MARGIN=12 SPACING=12
readonly VALUE=12356.89

# shows NAME SCALE VALUE: whether a screenshot of the window shows VALUE on each of the three
# counters as render_face paints it; the last screenshot is kept as NAME-VALUE.png.
shows() {
  local name=$1 scale=$2 value=$3 style
  local width=$((SIZE[0] * scale)) height=$((SIZE[1] * scale))
  shot "$out/$name-$value.png"
  for style in 0 1 2; do
    local y=$(((MARGIN + style * (SIZE[1] + SPACING)) * scale))
    local expected="$out/expected-$style-$value@$scale.png"
    [ -f "$expected" ] || "$render_face" --style "$style" --size "${SIZE[0]}x${SIZE[1]}" \
      --scale "$scale" --value "$value" "$expected"
    crop "$out/$name-$value.png" "${width}x${height}+$((MARGIN * scale))+$y" \
      "$out/$name-$value-$style.png"
    same_picture "$out/$name-$value-$style.png" "$expected" 8 || return 1
  done
}

# check NAME SCALE FIRST PROGRAM...: runs the example; its counters must show FIRST, then, after
# a click on its button, 12356.89.
check() {
  local name=$1 scale=$2 first=$3
  shift 3
  GDK_SCALE=$scale "$@" 2>"$out/$name.log" &
  local pid=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Counters$' | head -1)
  [ -n "$WINDOW" ] || fail "$name: no window titled Counters appeared (see $out/$name.log)"
  # GTK 3 and GTK 4 cannot share a process: nothing of the widget may bring GTK 3 in.
  if grep -q 'libgtk-3' "/proc/$pid/maps"; then fail "$name: GTK 3 is loaded"; fi
  poll 60 shows "$name" "$scale" "$first" ||
    fail "$name: the counters do not show $first (see $out/$name-$first-*.png)"
  xdotool windowfocus --sync "$WINDOW"
  local button_y=$(((MARGIN + 3 * (SIZE[1] + SPACING) + 10) * scale))
  xdotool mousemove --window "$WINDOW" $((MARGIN * 2 * scale)) "$button_y" click 1
  poll 60 shows "$name" "$scale" "$VALUE" ||
    fail "$name: the counters do not come to show $VALUE (see $out/$name-$VALUE-*.png)"
  kill "$pid"
  wait "$pid" || true
  if grep -q -i "critical\|warning" "$out/$name.log"; then
    fail "$name: GTK or the widget complained (see $out/$name.log)"
  fi
}

check c 1 0 "$prefix/gtk4_c/counters"
check c-scale2 2 0 "$prefix/gtk4_c/counters"
# counters.ui starts its counters at 42.
check ui-c 1 42 "$prefix/gtk4_ui/counters"
check vala 1 0 "$prefix/vala/counters"
export LD_LIBRARY_PATH=$libdir GI_TYPELIB_PATH=$libdir/girepository-1.0
check python 1 0 /usr/bin/python3 "$examples/python/counters.py"
check ui-python 1 42 /usr/bin/python3 "$examples/python/counters_ui.py"
check gjs 1 0 gjs "$examples/gjs/counters.js"
echo "PASS: $out"
