#!/usr/bin/env bash
# The render tool as a user runs it: help and version, clear refusals of bad arguments and of
# outputs it cannot write (before any work), a face equal to the reference picture of the same
# face, a roll written as numbered frames, an existing picture kept whole when a write fails,
# and faces for screens of higher scales painted at their resolution.
# Usage: render_face_test.sh RENDER_FACE REFERENCE_DIR VERSION
set -uo pipefail
tool=$1
references=$2
version=$3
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

[ "$("$tool" --version)" = "render_face $version" ] || fail "--version does not say $version"

mkdir "$work/folder.png"
# Each with the words its message must hold. A roll whose step is too small to move a wheel,
# or that needs more than 10000 frames, is refused before a frame is written.
while IFS='|' read -r bad words; do
  # shellcheck disable=SC2086
  (cd "$work" && timeout 20 "$tool" $bad >/dev/null 2>"$work/err")
  status=$?
  [ "$status" -eq 2 ] || fail "'$bad' exits with $status, not 2"
  grep -q "render_face: .*$words" "$work/err" || fail "'$bad' does not say '$words'"
done <<'CASES'
|no output file
--style x out.png|invalid value
--size 0x5 out.png|--size must be
--digits 3 --wheels 1,2 out.png|one position per wheel
--wheels 10,0,0,0,0,0 out.png|wheel positions must be
--value nan out.png|finite number
--unknown 1 out.png|unknown option --unknown
--bogus|unknown option --bogus
--step|--step needs a value
--scale 0 out.png|--scale must be
--scale 1.5 out.png|invalid value
--scale 2 --size 8193x1 out.png|--size times --scale
out.jpg|does not end in .png
folder.png|is a folder
/proc/out.png|cannot write
missing/out.png|cannot write
--value 1 --roll-to 2 --step 1e-20 --size 8x4 out.png|more than 10000 frames
--value 1 --roll-to 2 --step 0.0001 --size 8x4 out.png|more than 10000 frames
CASES
written=$(find "$work" -name '*.png' -type f -o -name '.*' -type f | wc -l)
[ "$written" -eq 0 ] || fail "refused runs left $written files behind"

"$tool" --style 0 --value 12356.89 "$work/face.png" || fail "rendering a face failed"
differing=$(compare -metric AE -fuzz 3% "$work/face.png" "$references/style0-12356.9.png" \
  null: 2>&1)
[ "$differing" = "0" ] || fail "the face differs from its reference in $differing pixels"

"$tool" --style 1 --value 9.9 --roll-to 10.2 --step 0.5 "$work/roll.png" >/dev/null ||
  fail "rolling failed"
# 9.9 -> 10.2: the last wheel rolls forwards 9, 0, 1, 2 in six steps of 0.5: seven frames.
frames=$(ls "$work"/roll-*.png 2>/dev/null | wc -l)
[ "$frames" -eq 7 ] || fail "the roll wrote $frames frames, not 7"

# A write that fails part-way (here at a file-size limit of 1 KiB) leaves the picture that was
# there as it was, and nothing beside it.
cp "$work/face.png" "$work/kept.png"
(ulimit -f 1 && "$tool" --size 2000x2000 --value 5 "$work/kept.png" 2>"$work/err")
[ $? -ne 0 ] || fail "a write beyond the file-size limit succeeded"
grep -q "cannot write" "$work/err" || fail "a failed write gives no message"
cmp -s "$work/face.png" "$work/kept.png" || fail "a failed write changed the existing picture"
left=$(find "$work" -maxdepth 1 -name '.kept.png*' | wc -l)
[ "$left" -eq 0 ] || fail "a failed write left $left files beside the picture"
rm "$work/kept.png"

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
