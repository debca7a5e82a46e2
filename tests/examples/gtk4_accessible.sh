#!/usr/bin/env bash
# The Python example's counters as a screen reader reads them through AT-SPI, on a session bus
# of the test's own (see run_under_xvfb): a status bar each, named as the example names it and
# described by the number its wheels roll to, "0.0", "0.00" and "0.0" at first and "12356.9", "2356.89" and "12356.9" after a click
# on "12356.89".
# Usage: gtk4_accessible.sh BUILD_DIR OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
run_under_xvfb "$@"
unset NO_AT_BRIDGE
build=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"

GI_TYPELIB_PATH=$build/gtk4 LD_LIBRARY_PATH=$build/gtk4 \
  /usr/bin/python3 "$here/../../examples/python/counters.py" 2>"$out/python.log" &
pid=$!
WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Counters$' | head -1)
[ -n "$WINDOW" ] || fail "no window titled Counters appeared (see $out/python.log)"
/usr/bin/python3 "$here/counters_atspi.py" 0.0,0.00,0.0 || fail "the counters read wrong at 0"
xdotool windowfocus --sync "$WINDOW"
# The button lies below the three counters (see gtk4_examples.sh).
xdotool mousemove --window "$WINDOW" 24 208 click 1
/usr/bin/python3 "$here/counters_atspi.py" 12356.9,2356.89,12356.9 ||
  fail "the counters read wrong after the click"
kill "$pid"
wait "$pid" || true
echo "PASS: $out"
