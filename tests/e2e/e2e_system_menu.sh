#!/usr/bin/env bash
# Alt+Space opens the system menu; its About item opens the About box, which Escape closes;
# then Escape ends the program with status 0.
# Usage: e2e_system_menu.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
program=$1 out=$2
mkdir -p "$out"

start_program "$program"
import -window root "$out/before-menu.png"
xdotool key alt+space
# The menu is a window of its own over the dialog: the screen changes where it opens.
menu_shown() {
  import -window root "$out/menu.png"
  ! same_picture "$out/before-menu.png" "$out/menu.png" 0
}
poll 10 menu_shown || fail "Alt+Space showed no menu"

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
