#!/usr/bin/env bash
# The program on a desktop with a window manager (Openbox) and a settings daemon (xsettingsd),
# used from the keyboard alone: F10 and Shift+F10 open the dialog's own menu at its top left
# corner, whose About item opens the About box, transient for the dialog and centred on it, and
# not minimised apart from it; the menu's Move moves the window by the arrow keys; the main
# window is an ordinary one to the window manager. The desktop's animation switch, turned off
# while the program runs, makes the counters show a new value at once. Without a display the
# program says so and fails.
# Usage: e2e_desktop.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
program=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

# --- without a display, and the command line ---
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null) || status=$?
[ "$status" != 0 ] || fail "without a display the program ended with status 0"
grep -q 'cannot open a display' <<<"$message" || fail "without a display it said: $message"
env -u DISPLAY "$program" --version | grep -qx 'TamselGaugeCounter [0-9.]*' ||
  fail "--version printed no version"
status=0
"$program" --bogus 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with status $status"

# --- the desktop: a settings daemon with animations on, and a window manager ---
settings=$out/xsettings.conf
echo 'Gtk/EnableAnimations 1' >"$settings"
xsettingsd -c "$settings" >"$out/xsettingsd.log" 2>&1 &
settings_pid=$!
XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" "$settings_pid" 2>/dev/null || true' EXIT
poll 20 xprop -root -notype _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
# The settings as the daemon publishes them, on its own window.
settings_window() {
  local id
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    if xprop -id "$id" _XSETTINGS_SETTINGS 2>/dev/null | grep -q '='; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
poll 20 settings_window || fail "the settings daemon published nothing"
published() { xprop -id "$(settings_window)" _XSETTINGS_SETTINGS; }

start_program "$program"
xdotool windowactivate --sync "$WINDOW"

xprop -id "$WINDOW" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' ||
  fail "the main window is not a normal window: $(xprop -id "$WINDOW" _NET_WM_WINDOW_TYPE)"
! xprop -id "$WINDOW" _NET_WM_STATE | grep -q MODAL || fail "the main window is flagged modal"

# The menu is a window of the program's own, beside the dialog's.
menu() { xdotool search --onlyvisible --class '^TamselGaugeCounter$' | grep -vx "$WINDOW"; }
menu_gone() { ! menu; }
# x y width height of a window's client area on the screen
geometry() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left [XY]|Width|Height/ {printf "%d ", $2}'
}
place() { geometry "$1" | awk '{print $1, $2}'; }
centre() { geometry "$1" | awk '{printf "%d %d", $1 + $3 / 2, $2 + $4 / 2}'; }
about_window() { xdotool search --onlyvisible --name '^About TamselGaugeCounter$'; }
about_gone() { ! about_window; }
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
normal() { xprop -id "$1" WM_STATE | grep -q 'window state: Normal'; }

# open_menu KEYS NAME: the dialog's menu opens by KEYS at the window's top left corner.
open_menu() {
  xdotool windowactivate --sync "$WINDOW"
  xdotool key "$1"
  poll 10 menu || fail "$1 showed no menu"
  import -window root "$out/$2-menu.png"
  read -r wx wy <<<"$(place "$WINDOW")"
  read -r mx my <<<"$(place "$(menu | head -1)")"
  ((mx >= wx && mx <= wx + 8 && my >= wy && my <= wy + 8)) ||
    fail "$1 opened the menu at $mx,$my, not at the window's top left corner $wx,$wy"
}

# --- About from the keyboard alone ---
for keys in F10 shift+F10; do
  name=${keys/+/-}
  open_menu "$keys" "$name"
  xdotool key a # the About item's mnemonic
  poll 20 about_window || fail "the About box did not open from $keys"
  about=$(about_window | head -1)
  xdotool windowactivate --sync "$about"
  import -window root "$out/$name-about.png"
  [ "$(centre "$about")" = "$(centre "$WINDOW")" ] ||
    fail "the About box is centred at $(centre "$about"), the dialog at $(centre "$WINDOW")"
  if [ "$keys" = F10 ]; then
    xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' ||
      fail "the About box is no dialog to the window manager"
    xprop -id "$about" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$WINDOW")$" ||
      fail "the About box is not transient for the dialog"
    xprop -id "$about" _NET_WM_STATE | grep -q SKIP_TASKBAR ||
      fail "the About box has a taskbar entry of its own"
    # Minimising it takes the dialog along, and both come back together.
    xdotool windowminimize "$about"
    poll 10 iconic "$WINDOW" || fail "the About box was minimised apart from the dialog"
    xdotool windowactivate "$WINDOW"
    poll 10 normal "$about" || fail "the About box did not come back with the dialog"
    xdotool windowactivate --sync "$about"
  fi
  xdotool key Escape
  poll 10 about_gone || fail "Escape did not close the About box"
done

# --- Move, by the arrow keys ---
read -r x0 y0 <<<"$(place "$WINDOW")"
open_menu F10 move
xdotool key m # Move
poll 10 menu_gone || fail "the menu stayed open after Move"
xdotool key Right Right Right Down Down Return
moved() { read -r x y <<<"$(place "$WINDOW")" && ((x > x0 && y > y0)); }
poll 10 moved || fail "Move did not move the window right and down from $x0,$y0"
import -window root "$out/moved.png"

# --- the animation switch ---
# first_change NAME BUTTON_X BUTTON_Y: presses the button and keeps the first picture of the
# counters that differs from the one before, then waits for them to rest (NAME-first.png,
# NAME-rest.png).
COUNTERS=378x192+21+23
first_change() {
  local name=$1 n=0
  xdotool windowactivate --sync "$WINDOW"
  wait_still "$out" "$name-before"
  crop "$out/$name-before.png" "$COUNTERS" "$out/$name-before.png"
  click "$2" "$3"
  while ((n < 600)); do
    n=$((n + 1))
    shot "$out/$name-first.png"
    crop "$out/$name-first.png" "$COUNTERS" "$out/$name-first.png"
    same_picture "$out/$name-first.png" "$out/$name-before.png" 0 || break
  done
  wait_still "$out" "$name-rest"
  crop "$out/$name-rest.png" "$COUNTERS" "$out/$name-rest.png"
}
# Animations on: the wheels roll, so the first change is not yet the value.
first_change rolling "${BUTTON_ZERO[@]}"
! same_picture "$out/rolling-first.png" "$out/rolling-rest.png" 2 ||
  fail "with animations on the counters did not roll"

before=$(published)
echo 'Gtk/EnableAnimations 0' >"$settings"
kill -HUP "$settings_pid"
changed() { [ "$(published)" != "$before" ]; }
poll 10 changed || fail "the settings daemon did not publish the change"
first_change still "${BUTTON_SAMPLE[@]}"
same_picture "$out/still-first.png" "$out/still-rest.png" 2 ||
  fail "with animations off the counters did not show the new value at once (see $out/still-first.png)"
! same_picture "$out/still-rest.png" "$out/still-before.png" 2 || fail "the value did not change"

xdotool windowactivate --sync "$WINDOW"
end_program
echo "PASS: $out"
