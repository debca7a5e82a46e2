#!/usr/bin/env bash
# A right click on the dialog's background and Alt+Space open the system menu; its About item
# opens the About box, which Escape closes; then Escape ends the program with status 0.
# Usage: e2e_system_menu.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
program=$1 out=$2
mkdir -p "$out"

start_program "$program"
# The menu is a window of the program's own, beside the dialog's.
windows() { xdotool search --onlyvisible --class '^TamselGaugeCounter$' | wc -l; }
menu_shown() { [ "$(windows)" = 2 ]; }
menu_gone() { [ "$(windows)" = 1 ]; }

# Below the speed label, where the dialog shows only its background.
xdotool mousemove --window "$WINDOW" 600 200 click 3
poll 10 menu_shown || fail "a right click on the background showed no menu"
import -window root "$out/right-click-menu.png"
xdotool key Escape
poll 10 menu_gone || fail "Escape did not close the menu"

xdotool key alt+space
poll 10 menu_shown || fail "Alt+Space showed no menu"
import -window root "$out/menu.png"
xdotool key a # the About item's mnemonic
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About TamselGaugeCounter$' | head -1)
[ -n "$about" ] || fail "the About box did not open"
import -window "$about" "$out/about.png"
xdotool windowfocus --sync "$about"
xdotool key Escape
about_gone() { ! xdotool search --onlyvisible --name '^About TamselGaugeCounter$'; }
poll 10 about_gone || fail "Escape did not close the About box"

xdotool windowfocus --sync "$WINDOW"
end_program
echo "PASS: $out"
