#!/usr/bin/env bash
# On a screen of scale 2 (GDK_SCALE=2) the window has twice the device pixels of the window at
# scale 1 each way, and after the first roll each counter shows the face that render_face
# paints with --scale 2 for its value: painted at the screen's resolution, not enlarged.
# Usage: e2e_hidpi.sh PROGRAM RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
# The window at scale 2 is wider than the usual virtual screen.
XVFB_SCREEN=2560x1600x24 run_under_xvfb "$@"
program=$1 render_face=$2 out=$3
mkdir -p "$out"

size_of() { identify -format '%wx%h' "$1"; }

start_program "$program"
wait_still "$out" scale-1
end_program

export GDK_SCALE=2
start_program "$program"
wait_still "$out" scale-2
end_program

IFS=x read -r width height <<<"$(size_of "$out/scale-1.png")"
[ "$(size_of "$out/scale-2.png")" = "$((2 * width))x$((2 * height))" ] ||
  fail "the window at scale 2 is $(size_of "$out/scale-2.png"), not twice ${width}x$height"

IFS=x read -r counter_width counter_height <<<"$COUNTER_SIZE"
style=0
for value in 99999.9 9999.99 99999.9; do
  IFS=+ read -r _ x y <<<"${COUNTER_AT[$style]}"
  "$render_face" --style "$style" --size "$COUNTER_SIZE" --scale 2 --value "$value" \
    "$out/expected-$style.png"
  crop "$out/scale-2.png" "$((2 * counter_width))x$((2 * counter_height))+$((2 * x))+$((2 * y))" \
    "$out/shown-$style.png"
  same_picture "$out/shown-$style.png" "$out/expected-$style.png" 8 ||
    fail "counter $((style + 1)) at scale 2 is not the face at scale 2 (see $out/shown-$style.png)"
  style=$((style + 1))
done
echo "PASS: $out"
