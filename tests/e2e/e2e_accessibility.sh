#!/usr/bin/env bash
# The program as a screen reader reads it, through the accessibility bus: names, roles and
# values of the counters and the slider, one announcement per counter per roll, no hidden
# placeholders, and the About box reached by the keyboard menu (accessibility_tree.py).
# Runs on a display, a session bus and an accessibility bus of its own.
# Usage: e2e_accessibility.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
# The other tests keep GTK from loading its accessibility bridge; this one reads through it.
unset NO_AT_BRIDGE
program=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

# The session bus starts the accessibility bus and its registry on first use. The system's
# Python: the AT-SPI bindings are a Debian package, not in any other interpreter.
timeout 150 /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" \
  "$program" "$out" 2> >(grep -v "fd limit\|SpiRegistry" >&2) || fail "the accessibility tree (see $out)"
