#!/usr/bin/env bash
# The program on GNOME's compositor, mutter 43, in its headless Wayland mode, as in GNOME's
# default session: its counters come to rest on the faces that render_face paints, and roll to
# "12356.89" when it is clicked; F10 opens the window menu at the client area's top
# left, below the title bar, with Move greyed (a Wayland compositor moves a window only from a
# pointer press on it, so no key can start a move that would then go to the dialog); "a" there
# opens the About box, Escape closes it and Escape again ends the program with status 0, and GTK
# never complains. Keys go through mutter's remote-desktop interface and pictures come from its
# screen cast (mutter_session.py), both on the test's own session bus.
# Usage: e2e_wayland.sh PROGRAM RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_in_session_bus "$@"
program=$1 render_face=$2 out=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"

# A runtime folder of its own for the compositor's and PipeWire's sockets.
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tgc-wayland.XXXXXX)
export XDG_RUNTIME_DIR WAYLAND_DISPLAY=tgc-wayland GDK_BACKEND=wayland
pids=()
trap 'stop_in_turn "${pids[@]}"; rm -rf "$XDG_RUNTIME_DIR"' EXIT

# PipeWire carries the screen cast.
pipewire >"$out/pipewire.log" 2>&1 &
pids+=($!)
wireplumber >"$out/wireplumber.log" 2>&1 &
pids+=($!)
mutter --headless --wayland --no-x11 --virtual-monitor 1280x1024 \
  --wayland-display="$WAYLAND_DISPLAY" >"$out/mutter.log" 2>&1 &
pids+=($!)
poll 30 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "mutter did not start (see $out/mutter.log)"
poll 30 gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop \
  --object-path /org/gnome/Mutter/RemoteDesktop || fail "mutter offers no remote desktop"

"$program" 2>"$out/program.log" &
PROGRAM_PID=$!
pids+=("$PROGRAM_PID")

coproc MUTTER { /usr/bin/python3 "$here/mutter_session.py" 2>"$out/mutter_session.log"; }
pids+=("$MUTTER_PID")
# tell COMMAND...: one command to mutter_session.py, which must answer ok.
tell() {
  local answer=""
  echo "$*" >&"${MUTTER[1]}"
  read -r -t 90 answer <&"${MUTTER[0]}" || true
  [ "$answer" = ok ] || fail "mutter_session.py, at '$*': ${answer:-no answer} (see $out)"
}
read -r -t 60 answer <&"${MUTTER[0]}" && [ "$answer" = ok ] ||
  fail "no screen cast of mutter (see $out/mutter_session.log)"

readonly F10=0xffc7 ESCAPE=0xff1b LETTER_A=0x61

# still NAME: the monitor once it rests, as NAME.ppm and NAME.png.
still() {
  tell still "$out/$1.ppm"
  convert "$out/$1.ppm" "$out/$1.png"
}

# shows NAME VALUE...: whether the monitor now shows the faces of the VALUEs on the counters,
# from the top; it is kept as NAME.png.
shows() {
  local name=$1 style=0 value
  shift
  tell shot "$out/$name.ppm"
  convert "$out/$name.ppm" "$out/$name.png"
  for value in "$@"; do
    [ -f "$out/expected-$style-$value.png" ] || "$render_face" --style "$style" \
      --size "$COUNTER_SIZE" --value "$value" "$out/expected-$style-$value.png"
    crop "$out/$name.png" "$COUNTER_SIZE+$((CLIENT_X + ${COUNTER_OFFSET[style * 2]}))+$((
      CLIENT_Y + ${COUNTER_OFFSET[style * 2 + 1]}))" "$out/shown-$style-$value.png"
    same_picture "$out/shown-$style-$value.png" "$out/expected-$style-$value.png" 8 || return 1
    style=$((style + 1))
  done
}
readonly COUNTER_OFFSET=(21 23 21 93 21 163)

# The window is placed by mutter: its client area is found from where the top counter shows the
# end of its first roll.
"$render_face" --style 0 --size "$COUNTER_SIZE" --value 99999.9 "$out/top.png"
convert "$out/top.png" "$out/top.ppm"
top_found() {
  tell shot "$out/top-search.ppm"
  read -r x y < <(/usr/bin/python3 "$here/find_picture.py" "$out/top-search.ppm" "$out/top.ppm" 8)
}
poll 60 top_found || fail "the top counter never showed 99999.9 (see $out/top-search.ppm)"
CLIENT_X=$((x - COUNTER_OFFSET[0])) CLIENT_Y=$((y - COUNTER_OFFSET[1]))
poll 60 shows first-roll 99999.9 9999.99 99999.9 ||
  fail "the counters do not come to show 99999.9, 9999.99, 99999.9 (see $out/shown-*.png)"

tell click $((CLIENT_X + BUTTON_SAMPLE[0])) $((CLIENT_Y + BUTTON_SAMPLE[1]))
poll 60 shows sample 12356.9 2356.89 12356.9 ||
  fail "the counters do not come to show 12356.9, 2356.89, 12356.9 (see $out/shown-*.png)"
still sample

# pixel PICTURE X Y: the colour at client pixel X, Y, as ImageMagick names it.
pixel() { convert "$out/$1.png" -format "%[pixel:p{$((CLIENT_X + $2)),$((CLIENT_Y + $3))}]" info:; }
# darkest PICTURE GEOMETRY: the darkest grey (0 to 255) in an area of the client, WxH+X+Y.
darkest() {
  local size=${2%%+*} at=${2#*+}
  convert "$out/$1.png" -crop "$size+$((CLIENT_X + ${at%+*}))+$((CLIENT_Y + ${at#*+}))" \
    -colorspace Gray -format '%[fx:int(minima*255)]' info:
}

tell key $F10
still menu
[ "$(pixel menu 5 5)" = "srgb(255,255,255)" ] ||
  fail "no menu at the client area's top left (see $out/menu.png)"
[ "$(pixel menu 100 -10)" = "$(pixel sample 100 -10)" ] ||
  fail "the menu covers the title bar (see $out/menu.png)"
# The labels "Move" and "Minimize", second and fourth in the menu.
move=$(darkest menu 30x14+30+37) minimize=$(darkest menu 30x14+30+87)
((move > 100 && minimize < 80)) ||
  fail "Move is not greyed beside Minimize (darkest grey $move and $minimize; see $out/menu.png)"

tell key $LETTER_A
still about
[ "$(pixel about 5 5)" != "srgb(255,255,255)" ] || fail "the menu stayed open (see $out/about.png)"
# About lies over the dialog's middle, and the top counters with it, until Escape closes it.
shows about 12356.9 2356.89 12356.9 && fail "no About box appeared (see $out/about.png)"
tell key $ESCAPE
poll 20 shows after-about 12356.9 2356.89 12356.9 ||
  fail "the About box stayed (see $out/after-about.png)"

tell key $ESCAPE
# A program still there after 30 s is ended by TERM, and so fails with its status.
(sleep 30 && kill "$PROGRAM_PID") 2>/dev/null &
watchdog=$!
status=0
wait "$PROGRAM_PID" || status=$?
kill "$watchdog" 2>/dev/null || true
[ "$status" = 0 ] || fail "the program ended with status $status at Escape"
if grep -q -i "critical\|warning" "$out/program.log"; then
  fail "GTK or the program complained (see $out/program.log)"
fi
echo "PASS: $out"
