#!/usr/bin/env bash
# An embedder's program on the window layer, built from the installed package alone:
# `cmake --install` of the build into a fresh prefix, examples/window_host built against that
# prefix with find_package (and once more with pkg-config), then run on Xvfb. Its counter shows
# what render_face paints for 0 at first and, after Enter presses its default button, for
# 12356.89; Escape ends it with status 0.
# Usage: window_host.sh BUILD_DIR RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
run_under_xvfb "$@"
build=$1 render_face=$2 out=$3
example=$(cd "$(dirname "$0")/../../examples/window_host" && pwd)
rm -rf "$out"
mkdir -p "$out"
prefix=$out/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# Nothing of the build tree may leak in: the example sees the prefix and the system only.
cmake -S "$example" -B "$out/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null || fail "find_package build: configure"
cmake --build "$out/cmake-build" >/dev/null || fail "find_package build: build"
grep -qx "TamselGaugeCounter_DIR:PATH=$prefix/lib/cmake/TamselGaugeCounter" \
  "$out/cmake-build/CMakeCache.txt" || fail "the example found the package elsewhere than in $prefix"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
c++ -std=c++20 -o "$out/window_host-pc" "$example/main.cpp" \
  $(pkg-config --cflags --libs tamsel-gauge-counter-window) -Wl,-rpath,"$prefix/lib" ||
  fail "pkg-config build"

counter_at=+10+10 counter_size=324x52
check_counter() {
  local picture=$1 value=$2
  "$render_face" --style 2 --size "$counter_size" --value "$value" "$out/expected-$value.png"
  crop "$picture" "$counter_size$counter_at" "$out/shown-$value.png"
  same_picture "$out/shown-$value.png" "$out/expected-$value.png" 8 ||
    fail "the counter does not show $value (see $out/shown-$value.png)"
}

for program in "$out/cmake-build/window_host" "$out/window_host-pc"; do
  libraries=$(ldd "$program")
  grep -q "=> $prefix/lib/libtamsel-gauge-counter-window.so.1 " <<<"$libraries" ||
    fail "$program does not run on the installed library"
  "$program" &
  PROGRAM_PID=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Counter host$' | head -1)
  [ -n "$WINDOW" ] || fail "no window titled Counter host appeared"
  xdotool windowfocus --sync "$WINDOW"
  wait_still "$out" start
  check_counter "$out/start.png" 0
  xdotool key Return
  wait_still "$out" set
  check_counter "$out/set.png" 12356.89
  xdotool key Escape
  status=0
  wait "$PROGRAM_PID" || status=$?
  [ "$status" = 0 ] || fail "$program ended with status $status"
done
echo "PASS: $out"
