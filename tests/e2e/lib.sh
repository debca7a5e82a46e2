# Helpers for the end-to-end tests: the real program under its own Xvfb and session bus, driven
# with xdotool and seen through ImageMagick screenshots. Sourced by the e2e_*.sh scripts, which
# run themselves again under `xvfb-run -a` and `dbus-run-session` (see run_under_xvfb).
set -euo pipefail

export GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=1 NO_AT_BRIDGE=1
# The same fonts for the program and for the render tool, whatever the machine has.
export FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/fonts.conf"

# The demo dialog's rectangles in client pixels (dialog units of DejaVu Sans 8 pt).
readonly COUNTER_SIZE=378x52
readonly COUNTER_AT=("+21+23" "+21+93" "+21+163")
readonly BUTTON_ZERO=(496 37)
readonly BUTTON_SAMPLE=(594 37)
readonly LABEL_AREA=32x23+455+80
readonly SLIDER_AREA=175x24+494+78

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_under_xvfb "$@": runs the calling script again on a display of its own, of the size
# XVFB_SCREEN gives (WIDTHxHEIGHTxDEPTH, 1280x1024x24 unless set), in a session bus of its own
# as a desktop session has (GTK 4 wants one; the accessibility bus is started from it).
run_under_xvfb() {
  if [ -z "${TGC_E2E_IN_XVFB:-}" ]; then
    TGC_E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1280x1024x24}" \
      dbus-run-session -- bash "$0" "$@"
  fi
}

# run_in_session_bus "$@": runs the calling script again in a session bus of its own, with no X
# display, for a script that starts a Wayland compositor itself.
run_in_session_bus() {
  if [ -z "${TGC_E2E_IN_BUS:-}" ]; then
    TGC_E2E_IN_BUS=1 exec env -u DISPLAY dbus-run-session -- bash "$0" "$@"
  fi
}

# stop_in_turn PID...: stops the processes from the last to the first, each given 10 seconds to
# end after TERM before it is killed, so that a client can still take its leave of a server
# started before it.
stop_in_turn() {
  local i
  for ((i = $#; i >= 1; i--)); do
    kill "${!i}" 2>/dev/null || continue
    poll 10 gone "${!i}" || kill -KILL "${!i}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# start_program PROGRAM: starts it and sets PROGRAM_PID and WINDOW (its visible window).
start_program() {
  "$1" &
  PROGRAM_PID=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^TamselGaugeCounter$' | head -1)
  [ -n "$WINDOW" ] || fail "no window titled TamselGaugeCounter appeared"
  xdotool windowfocus --sync "$WINDOW"
}

# shot FILE: the program's window as it is on the screen.
shot() { import -window "$WINDOW" "$1"; }

# wait_still DIR NAME: takes screenshots until two in a row are equal (the counters are at
# rest) and keeps the last as DIR/NAME.png. Fails after 60 seconds.
wait_still() {
  local dir=$1 name=$2 deadline=$((SECONDS + 60))
  shot "$dir/$name.png"
  while ((SECONDS < deadline)); do
    sleep 0.2
    shot "$dir/$name-next.png"
    if [ "$(compare -metric AE "$dir/$name.png" "$dir/$name-next.png" null: 2>&1)" = 0 ]; then
      rm "$dir/$name-next.png"
      return 0
    fi
    mv "$dir/$name-next.png" "$dir/$name.png"
  done
  fail "the window never came to rest"
}

# crop IMAGE GEOMETRY OUT
crop() { convert "$1" -crop "$2" +repage "$3"; }

# same_picture A B TOLERANCE: every channel of every pixel within TOLERANCE (of 255).
same_picture() {
  local peak
  peak=$(compare -metric PAE "$1" "$2" null: 2>&1 | sed 's/ .*//') || true
  [ -n "$peak" ] && awk -v p="$peak" -v t="$3" 'BEGIN { exit !(p <= t * 257) }'
}

# click X Y: a left click at client pixel X, Y of the program's window.
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }

# end_program: Escape, then the program must end with status 0 and leave no window.
end_program() {
  xdotool key Escape
  local status=0
  wait "$PROGRAM_PID" || status=$?
  [ "$status" = 0 ] || fail "the program ended with status $status"
  if xdotool search --onlyvisible --name '^TamselGaugeCounter$' >/dev/null 2>&1; then
    fail "a window is left after the program ended"
  fi
}
