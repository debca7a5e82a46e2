#!/usr/bin/env bash
# The Python examples' counters as a screen reader reads them through AT-SPI, on a session bus
# of the test's own (see run_under_xvfb): a status bar each, named as the example names it (in
# code, or in counters.ui) and described by the number its wheels roll to, "0.0", "0.00" and
# "0.0" at first ("42.0", "42.00" and "42.0" from counters.ui) and "12356.9", "2356.89" and
# "12356.9" after a click on "12356.89".
# Usage: gtk4_accessible.sh BUILD_DIR OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
run_under_xvfb "$@"
unset NO_AT_BRIDGE
build=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"

export GI_TYPELIB_PATH=$build/gtk4 LD_LIBRARY_PATH=$build/gtk4

# check NAME FIRST: runs examples/python/NAME.py; its counters must read FIRST (the descriptions,
# top to bottom), then, after a click on "12356.89", that number as each shows it.
check() {
  local name=$1 first=$2
  /usr/bin/python3 "$here/../../examples/python/$name.py" 2>"$out/$name.log" &
  local pid=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Counters$' | head -1)
  [ -n "$WINDOW" ] || fail "$name: no window titled Counters appeared (see $out/$name.log)"
  /usr/bin/python3 "$here/counters_atspi.py" "$first" || fail "$name: the counters read wrong at first"
  xdotool windowfocus --sync "$WINDOW"
  # The button lies below the three counters (see gtk4_examples.sh).
  xdotool mousemove --window "$WINDOW" 24 208 click 1
  /usr/bin/python3 "$here/counters_atspi.py" 12356.9,2356.89,12356.9 ||
    fail "$name: the counters read wrong after the click"
  kill "$pid"
  wait "$pid" || true
}

check counters 0.0,0.00,0.0
# The names come from counters.ui's accessibility elements, and it starts the counters at 42.
check counters_ui 42.0,42.00,42.0
echo "PASS: $out"
