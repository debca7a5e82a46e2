#!/usr/bin/env bash
# What `cmake --install` gives an embedder, component by component: each library's runtime
# component (face, window, gtk4) holds that shared library alone, so that it is installed (and
# packaged) without the others; its development component (<library>_dev) the headers, the
# unversioned link, the pkg-config file and the CMake targets; development the CMake package's
# entry point alone; with the GTK 4 widget, introspection its typelib, and gtk4_dev also its .gir
# and Vala binding. Each header compiles on its own with the package's flags, the face's with the
# face's development files alone. The face library shows none of the window system's functions,
# the widget's library its own functions alone, and no library the C++ library's code.
# Usage: installed_sdk.sh BUILD_DIR OUTPUT_DIR WITH_GTK4 (ON or OFF)
set -euo pipefail
build=$1 out=$2 with_gtk4=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$out"
mkdir -p "$out"

libraries=(face window)
if [ "$with_gtk4" = ON ]; then libraries+=(gtk4); fi
components=(development)
for library in "${libraries[@]}"; do components+=("$library" "${library}_dev"); done
if [ "$with_gtk4" = ON ]; then components+=(introspection); fi
for component in "${components[@]}"; do
  cmake --install "$build" --prefix "$out/$component" --component "$component" >/dev/null
  # The packages' documents (copyright, changelog) go into every component.
  (cd "$out/$component" && find . -type f -o -type l | grep -v ^./share/doc/ | sort) \
    >"$out/$component.txt"
done
for library in "${libraries[@]}"; do
  lib=./lib/libtamsel-gauge-counter-$library
  grep -qx "$lib.so.1" "$out/$library.txt" || fail "$library lacks its library's soname link"
  grep -vx "$lib\.so\.1\(\.[0-9.]*\)\?" "$out/$library.txt" &&
    fail "$library holds more than its library"
  for file in "$lib.so" "./lib/pkgconfig/tamsel-gauge-counter-$library.pc" \
    "./lib/cmake/TamselGaugeCounter/TamselGaugeCounter-$library-targets.cmake"; do
    grep -qx "$file" "$out/${library}_dev.txt" || fail "${library}_dev lacks $file"
  done
  grep -E '\.so\.|Config' "$out/${library}_dev.txt" &&
    fail "${library}_dev holds a runtime file or the CMake package's entry point"
done
[ "$(cat "$out/development.txt")" = "./lib/cmake/TamselGaugeCounter/TamselGaugeCounterConfig.cmake
./lib/cmake/TamselGaugeCounter/TamselGaugeCounterConfigVersion.cmake" ] ||
  fail "development holds more or less than the CMake package's entry point"

# Each header alone, as an embedder includes it: the face's where only the face's development
# files are installed, the window's where the face's are too (its headers include them).
for component in face_dev window_dev; do
  cmake --install "$build" --prefix "$out/window-sdk" --component "$component" >/dev/null
done
for library in face window; do
  prefix=$out/face_dev
  if [ "$library" = window ]; then prefix=$out/window-sdk; fi
  read -ra flags <<<"$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig \
    pkg-config --cflags "tamsel-gauge-counter-$library")"
  headers=$(grep '^./include/' "$out/${library}_dev.txt" | sed 's|^./include/TamselGaugeCounter/||')
  [ -n "$headers" ] || fail "no headers installed with ${library}_dev"
  for header in $headers; do
    echo "#include \"$header\"" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror "${flags[@]}" \
      -x c++ - || fail "$header does not compile on its own with ${library}_dev"
  done
done

shown() { nm -D --defined-only "$1" | c++filt | cut -d' ' -f3-; }
face=$(shown "$build/sdk/libtamsel-gauge-counter-face.so")
window=$(shown "$build/sdk/libtamsel-gauge-counter-window.so")
for name in GetSysColor QueryPerformanceCounter GetDesktopWindow SystemParametersInfo; do
  grep -Eq "^(win::)?$name\(" <<<"$face" && fail "the face library shows $name"
  grep -q "^win::$name(" <<<"$window" || fail "the window library does not show win::$name"
done
# The window system's functions keep their names inside the namespace win, out of an embedder's
# global namespace.
for name in CreateWindowEx SendMessage SetTimer GetParent ShowWindow; do
  grep -q "^$name(" <<<"$window" && fail "the window library shows $name outside the namespace win"
done
for api in 'DrawCounterFace(' 'GaugeV3::GFill::' 'CounterState::BuildWheels(' \
  'Gdiplus::GdiplusStartup(' 'win::SetDesktopScale('; do
  grep -qF "$api" <<<"$face" || fail "the face library does not show $api"
done
grep -qF 'vtable for CGaugeCounter' <<<"$window" || fail "the window library lacks CGaugeCounter"

if [ "$with_gtk4" = ON ]; then
  [ "$(cat "$out/introspection.txt")" = ./lib/girepository-1.0/Tgc-1.0.typelib ] ||
    fail "introspection holds more or less than the typelib and its package's documents"
  for file in gir-1.0/Tgc-1.0.gir vala/vapi/tamsel-gauge-counter-gtk4.vapi \
    vala/vapi/tamsel-gauge-counter-gtk4.deps; do
    grep -qx "./share/$file" "$out/gtk4_dev.txt" || fail "gtk4_dev lacks $file"
  done
  gtk4=$(nm -D --defined-only "$build/gtk4/libtamsel-gauge-counter-gtk4.so" | cut -d' ' -f3 |
    grep -vE '^(_edata|_end|__bss_start)$')
  grep -q tgc_counter_get_type <<<"$gtk4" || fail "the widget's library lacks its type"
  grep -v '^tgc_counter_' <<<"$gtk4" && fail "the widget's library shows more than its own API"
  echo '#include <gtk4/tgc_counter.h>' | cc -fsyntax-only -Wall -Wextra -Werror \
    $(PKG_CONFIG_PATH=$out/gtk4_dev/lib/pkgconfig pkg-config --cflags tamsel-gauge-counter-gtk4) \
    -x c - ||
    fail "the widget's header does not compile on its own as C"
fi
grep -E '^((vtable|typeinfo|typeinfo name) for )?(std|__gnu_cxx)::' <<<"$face
$window" &&
  fail "a library shows the C++ library's code"
echo "PASS: $out"
