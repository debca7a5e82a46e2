#!/usr/bin/env bash
# The program's window appears with its title; after the first roll the three counters show
# the faces that render_face paints for 99999.9, 9999.99 and 99999.9; a click on "12356.89"
# rolls them to 12356.9, 2356.89 and 12356.9; Escape ends the program with status 0.
# Usage: e2e_counters.sh PROGRAM RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
program=$1 render_face=$2 out=$3
mkdir -p "$out"

start_program "$program"
[ "$(xdotool getwindowname "$WINDOW")" = TamselGaugeCounter ] || fail "wrong title"

check_counters() {
  local picture=$1
  shift
  local style=0 value
  for value in "$@"; do
    "$render_face" --style "$style" --size "$COUNTER_SIZE" --value "$value" \
      "$out/expected-$style-$value.png"
    crop "$picture" "$COUNTER_SIZE${COUNTER_AT[$style]}" "$out/shown-$style-$value.png"
    same_picture "$out/shown-$style-$value.png" "$out/expected-$style-$value.png" 8 ||
      fail "counter $((style + 1)) does not show $value (see $out/shown-$style-$value.png)"
    style=$((style + 1))
  done
}

wait_still "$out" first-roll
check_counters "$out/first-roll.png" 99999.9 9999.99 99999.9

click "${BUTTON_SAMPLE[@]}"
wait_still "$out" sample
check_counters "$out/sample.png" 12356.9 2356.89 12356.9

end_program
echo "PASS: $out"
