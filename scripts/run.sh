#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#
# With a display the program opens there. Without one (a server, CI) the same program runs on
# a virtual display (Xvfb): the script waits for its window, lets the counters roll to their
# first values, presses "12356.89" with the mouse as a user would, and records what the window
# shows: screenshots and an animated image of the roll, in a folder that it names at the end.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "${1:-}" = --record ]; then
  # Second stage, on the virtual display: record into the folder $2.
  out=$2
  program=$3
  export GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=1 NO_AT_BRIDGE=1
  "$program" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^TamselGaugeCounter$' | head -1)
  if [ -z "$window" ]; then
    echo "The program's window did not appear." >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"

  # frames PREFIX: screenshots until two in a row are equal (the counters are at rest).
  frames() {
    local prefix=$1 n=0
    import -window "$window" "$prefix-000.png"
    while ((n < 300)); do
      n=$((n + 1))
      local frame
      frame=$(printf '%s-%03d.png' "$prefix" "$n")
      import -window "$window" "$frame"
      if [ "$(compare -metric AE "$frame" "$(printf '%s-%03d.png' "$prefix" $((n - 1)))" null: 2>&1)" = 0 ]; then
        rm "$frame"
        return 0
      fi
    done
  }

  frames "$out/frames/start"
  cp "$(ls "$out"/frames/start-*.png | head -1)" "$out/1-window-opened.png"
  cp "$(ls "$out"/frames/start-*.png | tail -1)" "$out/2-first-values.png"

  # The middle of the button "12356.89" (dialog units 314, 16, 50 x 14 of an 8-point font).
  xdotool mousemove --window "$window" 594 37 click 1
  frames "$out/frames/roll"
  cp "$(ls "$out"/frames/roll-*.png | tail -1)" "$out/3-after-12356.89.png"
  convert -delay 10 -loop 0 "$out"/frames/roll-*.png "$out/4-roll-to-12356.89.gif"

  xdotool key Escape
  wait "$pid"
  exit
fi

source "$here/setup.sh"
source "$here/build.sh"

configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
program="$root/build/app/TamselGaugeCounter"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

out="$root/build/screenshots/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out/frames"
echo "No display: running TamselGaugeCounter on a virtual display (Xvfb)."
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  bash "$here/run.sh" --record "$out" "$program"
echo "The program ran and closed. What its window showed is in:"
echo "  $out"
ls "$out" | sed 's/^/    /'
