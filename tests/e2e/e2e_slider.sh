#!/usr/bin/env bash
# Keys move the speed slider and its label follows: Tab reaches the slider after the two
# buttons, End and Home take it to its ends, Right and Left move it by a line.
# Usage: e2e_slider.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
program=$1 out=$2
mkdir -p "$out"

start_program "$program"
# label_after NAME KEYS...: presses the keys, then keeps the label and the slider as seen.
label_after() {
  local name=$1
  shift
  [ $# = 0 ] || xdotool key --delay 100 "$@"
  wait_still "$out" "$name"
  crop "$out/$name.png" "$LABEL_AREA" "$out/label-$name.png"
  crop "$out/$name.png" "$SLIDER_AREA" "$out/slider-$name.png"
}
differs() { ! same_picture "$1" "$2" 0; }

label_after start
label_after end Tab Tab End          # focus on the slider: 300, "3.00"
label_after home Home                # 20, "0.20"
label_after right Right              # 30, "0.30"
label_after back Left                # 20, "0.20" again

differs "$out/label-start.png" "$out/label-end.png" || fail "the label did not follow End"
differs "$out/slider-start.png" "$out/slider-end.png" || fail "End did not move the slider"
differs "$out/label-end.png" "$out/label-home.png" || fail "the label did not follow Home"
differs "$out/label-start.png" "$out/label-home.png" || fail "\"0.2\" and \"0.20\" look alike"
differs "$out/label-home.png" "$out/label-right.png" || fail "the label did not follow Right"
same_picture "$out/label-home.png" "$out/label-back.png" 0 || fail "Left did not undo Right"
differs "$out/slider-end.png" "$out/slider-home.png" || fail "Home did not move the slider"
same_picture "$out/slider-home.png" "$out/slider-back.png" 0 || fail "Left did not bring the slider back"

end_program
echo "PASS: $out"
