#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop file, its AppStream metainfo and its icons
# where a desktop and a software centre find them, both files pass their validators, and the
# installed program starts.
# Usage: e2e_install.sh BUILD_DIR OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
build=$1 out=$2
rm -rf "$out"
cmake --install "$build" --prefix "$out/prefix" >/dev/null

metainfo=share/metainfo/io.github.tamsel.TamselGaugeCounter.metainfo.xml
for file in bin/TamselGaugeCounter share/applications/TamselGaugeCounter.desktop "$metainfo" \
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
grep -q '^Keywords=.*odometer' "$desktop" || fail "the desktop file has no keywords"
# Hints count too: a clean file has nothing to say.
problems=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$problems" ] || fail "desktop-file-validate: $problems"
problems=$(appstreamcli validate --no-net "$out/prefix/$metainfo" 2>&1) ||
  fail "the metainfo is not valid: $problems"
version=$("$out/prefix/bin/TamselGaugeCounter" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$out/prefix/$metainfo" ||
  fail "the metainfo does not name the release $version"

start_program "$out/prefix/bin/TamselGaugeCounter"
# The desktop matches the window to its desktop file by the window's class.
xprop -id "$WINDOW" WM_CLASS | grep -q '"TamselGaugeCounter"' || fail "wrong WM_CLASS"
end_program
echo "PASS: $out"
