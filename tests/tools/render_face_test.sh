#!/usr/bin/env bash
# The render tool as a user runs it: help, clear refusals of bad arguments, a face equal to the
# reference picture of the same face, a roll written as numbered frames, and faces for screens
# of higher scales painted at their resolution.
# Usage: render_face_test.sh RENDER_FACE REFERENCE_DIR
set -uo pipefail
tool=$1
references=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for option in --roll-to --scale; do
  "$tool" --help | grep -q -- "$option" || fail "--help does not describe $option"
done

for bad in "" "--style x out.png" "--size 0x5 out.png" "--digits 3 --wheels 1,2 out.png" \
  "--wheels 10,0,0,0,0,0 out.png" "--value nan out.png" "--unknown 1 out.png" "--step" \
  "--scale 0 out.png" "--scale 1.5 out.png" "--scale 2 --size 8193x1 out.png"; do
  # shellcheck disable=SC2086
  (cd "$work" && "$tool" $bad >/dev/null 2>"$work/err")
  status=$?
  [ "$status" -eq 2 ] || fail "'$bad' exits with $status, not 2"
  grep -q "render_face: " "$work/err" || fail "'$bad' gives no message"
done

"$tool" --style 0 --value 12356.89 "$work/face.png" || fail "rendering a face failed"
differing=$(compare -metric AE -fuzz 3% "$work/face.png" "$references/style0-12356.9.png" \
  null: 2>&1)
[ "$differing" = "0" ] || fail "the face differs from its reference in $differing pixels"

"$tool" --style 1 --value 9.9 --roll-to 10.2 --step 0.5 "$work/roll.png" >/dev/null ||
  fail "rolling failed"
# 9.9 -> 10.2: the last wheel rolls forwards 9, 0, 1, 2 in six steps of 0.5: seven frames.
frames=$(ls "$work"/roll-*.png 2>/dev/null | wc -l)
[ "$frames" -eq 7 ] || fail "the roll wrote $frames frames, not 7"

# At scale N the face has N times the pixels each way and is the face painted at N times the
# size (style 1 at this size rounds nothing differently), not an enlarged copy of the smaller
# one: only antialiasing may differ, by a level or two.
for scale in 2 3; do
  "$tool" --style 1 --size 307x50 --value 4021.75 --scale "$scale" "$work/scaled.png" ||
    fail "rendering at scale $scale failed"
  size=$(identify -format '%wx%h' "$work/scaled.png")
  [ "$size" = "$((307 * scale))x$((50 * scale))" ] || fail "scale $scale gives $size"
  "$tool" --style 1 --size "$((307 * scale))x$((50 * scale))" --value 4021.75 "$work/large.png"
  differing=$(compare -metric AE -fuzz 2% "$work/scaled.png" "$work/large.png" null: 2>&1)
  [ "$differing" = "0" ] || fail "at scale $scale, $differing pixels differ from the larger face"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
