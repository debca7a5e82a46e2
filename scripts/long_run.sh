#!/usr/bin/env bash
# Runs the real program on a virtual display for SECONDS while a user played at random presses
# its two buttons and moves its speed slider (clicks, drags and keys), from 50 ms to 1 s apart,
# then ends it with Escape. Records resident memory once the first roll has settled, every
# 60 s and at the end; the graphics objects still alive at exit (the line the last
# GdiplusShutdown writes); toolkit warnings and X errors on the program's stderr and what the
# X server wrote meanwhile; and the exit status. Prints a summary and exits non-zero when the
# status is not 0, objects were alive, errors appeared, or memory grew by more than 2 MB
# after the first minute.
# Usage: scripts/long_run.sh [SECONDS [PROGRAM]]   (default 600 s; without PROGRAM it builds
#        build/app/TamselGaugeCounter first, RelWithDebInfo)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
program=${2:-}

if [ -z "${TGC_E2E_IN_XVFB:-}" ]; then
  if [ -z "$program" ]; then
    source "$root/scripts/setup.sh"
    source "$root/scripts/build.sh"
    configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    program=$root/build/app/TamselGaugeCounter
  fi
  # Again on a display and a session bus of its own, whose X server writes its complaints to a
  # file read there.
  server_log=$(mktemp)
  status=0
  TGC_E2E_IN_XVFB=1 TGC_X_SERVER_LOG=$server_log xvfb-run -a -e "$server_log" \
    -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$0" "$seconds" "$program" || status=$?
  rm -f "$server_log"
  exit "$status"
fi

source "$root/tests/e2e/lib.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status"; }
# The program has not ended (an ended child stays a zombie until waited for).
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$PROGRAM_PID/stat" 2>/dev/null) && [ "$state" != Z ]
}
ended() { ! running; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
# listed ITEMS...: the items separated by commas.
listed() {
  local text
  printf -v text '%s, ' "$@"
  echo "${text%, }"
}

server_lines_before=$(wc -l <"$TGC_X_SERVER_LOG")
start_program "$program" 2>"$out/stderr.log"
wait_still "$out" first-roll
sample_names=(start)
sample_kb=("$(resident_kb)")

IFS='x+' read -r slider_width _ slider_left slider_top <<<"$SLIDER_AREA"
slider_y=$((slider_top + 12))
slider_x() { echo $((slider_left + 4 + RANDOM % (slider_width - 8))); }
keys=(Left Right Page_Up Page_Down Home End)
declare -A count=([zero]=0 [sample]=0 [click]=0 [drag]=0 [key]=0)

# One thing a user might do: press a button, click or drag on the slider, or press a key that
# moves the slider when it has the focus (and moves the focus otherwise).
act() {
  local what
  case $((RANDOM % 5)) in
    0) what=zero && click "${BUTTON_ZERO[@]}" ;;
    1) what=sample && click "${BUTTON_SAMPLE[@]}" ;;
    2) what=click && click "$(slider_x)" "$slider_y" ;;
    3)
      what=drag
      xdotool mousemove --window "$WINDOW" "$(slider_x)" "$slider_y" mousedown 1 sleep 0.05 \
        mousemove --window "$WINDOW" "$(slider_x)" "$slider_y" sleep 0.05 mouseup 1
      ;;
    4) what=key && xdotool key "${keys[RANDOM % ${#keys[@]}]}" ;;
  esac
  count[$what]=$((count[$what] + 1))
}

started=$SECONDS
next_sample=$((started + 60))
input_failed=
while ((SECONDS - started < seconds)) && running; do
  act || { input_failed=1 && break; }
  sleep "0.$(printf %03d $((50 + RANDOM % 950)))"
  if ((SECONDS >= next_sample)) && running; then
    sample_names+=("$((next_sample - started)) s")
    sample_kb+=("$(resident_kb)")
    next_sample=$((next_sample + 60))
  fi
done
input_seconds=$((SECONDS - started))

ended_by=itself
if running; then
  # At rest again, as at the first sample.
  wait_still "$out" last-roll
  sample_names+=(end)
  sample_kb+=("$(resident_kb)")
  ended_by=Escape
  xdotool windowfocus --sync "$WINDOW" key Escape
  poll 30 ended || { kill "$PROGRAM_PID" && ended_by="nothing: still running 30 s after Escape"; }
fi
status=0
wait "$PROGRAM_PID" || status=$?

# The last GdiplusShutdown is silent when nothing is alive.
objects=$(sed -n 's/^GdiplusShutdown: \(-\?[0-9]*\) objects still alive.*/\1/p' "$out/stderr.log")
objects=${objects:-0}
error_pattern='-(WARNING|CRITICAL|ERROR) \*\*|X Error|X Window System error|\<Bad[A-Z][A-Za-z]*\>'
x_errors=$(grep -cE -- "$error_pattern" "$out/stderr.log" || true)
other_lines=$(grep -vE -- "$error_pattern|^GdiplusShutdown: " "$out/stderr.log" || true)
server_lines=$(tail -n +"$((server_lines_before + 1))" "$TGC_X_SERVER_LOG")

# Growth is measured from the first minute on, once glyph, layout and toolkit caches have
# filled, to the end, both at rest. Allocator and cache noise stays well below 2 MB, while a
# leak of 100 bytes per painted face (three faces, 16 steps a second) passes it in 10 minutes.
limit_kb=2048
base=0
((${#sample_kb[@]} < 3)) || base=1
last=$((${#sample_kb[@]} - 1))
growth_kb=$((sample_kb[last] - sample_kb[base]))

memory=()
for i in "${!sample_kb[@]}"; do memory+=("${sample_names[i]} $(megabytes "${sample_kb[i]}")"); done
echo "Input for $input_seconds s: zero ${count[zero]}, 12356.89 ${count[sample]}," \
  "slider clicks ${count[click]}, drags ${count[drag]}, keys ${count[key]}"
echo "Resident memory (MB): $(listed "${memory[@]}")"
echo "Growth from ${sample_names[base]} to end: $(megabytes "$growth_kb") MB" \
  "(limit $(megabytes "$limit_kb") MB)"
echo "Graphics objects alive at exit: $objects"
echo "X and toolkit errors on stderr: $x_errors; X server lines: $(grep -c . <<<"$server_lines" || true)"
if [ -n "$other_lines" ]; then
  echo "Other lines on stderr:"
  sed 's/^/  /' <<<"$other_lines"
fi
echo "Exit status: $status (ended by $ended_by)"

failures=()
[ "$ended_by" = Escape ] || failures+=("ended by $ended_by")
[ "$status" = 0 ] || failures+=("exit status $status")
[ -z "$input_failed" ] || failures+=("xdotool failed after $input_seconds s")
[ "$objects" = 0 ] || failures+=("$objects graphics objects alive at exit")
[ "$x_errors" = 0 ] || failures+=("errors on stderr")
[ -z "$server_lines" ] || failures+=("the X server complained")
((growth_kb <= limit_kb)) || failures+=("memory grew by $(megabytes "$growth_kb") MB")
if ((${#failures[@]} > 0)); then
  grep -E -- "$error_pattern" "$out/stderr.log" | head -n 5 | sed 's/^/  /' || true
  [ -z "$server_lines" ] || sed 's/^/  X server: /' <<<"$server_lines" | head -n 5
  fail "$(listed "${failures[@]}")"
fi
echo "PASS"
