#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop file and its icons where a desktop finds
# them, and the installed program starts.
# Usage: e2e_install.sh BUILD_DIR OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
build=$1 out=$2
rm -rf "$out"
cmake --install "$build" --prefix "$out/prefix" >/dev/null

for file in bin/TamselGaugeCounter share/applications/TamselGaugeCounter.desktop \
  share/icons/hicolor/scalable/apps/TamselGaugeCounter.svg; do
  [ -f "$out/prefix/$file" ] || fail "$file was not installed"
done
for size in 16 24 32 48 256; do
  icon="$out/prefix/share/icons/hicolor/${size}x${size}/apps/TamselGaugeCounter.png"
  [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "no ${size}-pixel icon"
done
desktop="$out/prefix/share/applications/TamselGaugeCounter.desktop"
grep -qx 'Exec=TamselGaugeCounter' "$desktop" || fail "the desktop file does not start the program"
grep -qx 'Icon=TamselGaugeCounter' "$desktop" || fail "the desktop file names another icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

start_program "$out/prefix/bin/TamselGaugeCounter"
# The desktop matches the window to its desktop file by the window's class.
xprop -id "$WINDOW" WM_CLASS | grep -q '"TamselGaugeCounter"' || fail "wrong WM_CLASS"
end_program
echo "PASS: $out"
