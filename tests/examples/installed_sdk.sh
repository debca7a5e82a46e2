#!/usr/bin/env bash
# What `cmake --install` gives an embedder, component by component: runtime holds the shared
# libraries and no development files, development the headers (each compiles on its own with the package's flags),
# the CMake package, the pkg-config files and the unversioned links (with the GTK 4 widget, its
# .gir and Vala binding too); introspection the widget's typelib. The face library shows none of
# the window system's functions, the widget's library its own functions alone, and no library
# the C++ library's code.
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
components=(runtime development)
if [ "$with_gtk4" = ON ]; then
  libraries+=(gtk4)
  components+=(introspection)
fi
for component in "${components[@]}"; do
  cmake --install "$build" --prefix "$out/$component" --component "$component" >/dev/null
  (cd "$out/$component" && find . -type f -o -type l | sort) >"$out/$component.txt"
done
for library in "${libraries[@]}"; do
  grep -qx "./lib/libtamsel-gauge-counter-$library.so.1" "$out/runtime.txt" ||
    fail "runtime lacks the $library library's soname link"
  grep -qx "./lib/libtamsel-gauge-counter-$library.so" "$out/development.txt" ||
    fail "development lacks the $library library's link for the linker"
  grep -qx "./lib/pkgconfig/tamsel-gauge-counter-$library.pc" "$out/development.txt" ||
    fail "development lacks tamsel-gauge-counter-$library.pc"
done
grep -E '^\./(include/|lib/pkgconfig/|lib/cmake/|lib/.*\.so$)' "$out/runtime.txt" &&
  fail "runtime holds development files"
grep -qx ./lib/cmake/TamselGaugeCounter/TamselGaugeCounterConfig.cmake "$out/development.txt" ||
  fail "development lacks the CMake package"

# Each header alone, as an embedder includes it.
prefix=$out/development
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -ra flags <<<"$(pkg-config --cflags tamsel-gauge-counter-window)"
# The headers of the face and window libraries (the folders they are in).
headers=$(cd "$prefix/include/TamselGaugeCounter" && find counter gauge platform -name '*.h' | sort)
[ -n "$headers" ] || fail "no headers installed"
for header in $headers; do
  echo "#include \"$header\"" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror "${flags[@]}" \
    -x c++ - || fail "$header does not compile on its own"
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
  [ "$(grep -v ^./share/doc/ "$out/introspection.txt")" = ./lib/girepository-1.0/Tgc-1.0.typelib ] ||
    fail "introspection holds more or less than the typelib and its package's documents"
  for file in gir-1.0/Tgc-1.0.gir vala/vapi/tamsel-gauge-counter-gtk4.vapi \
    vala/vapi/tamsel-gauge-counter-gtk4.deps; do
    grep -qx "./share/$file" "$out/development.txt" || fail "development lacks $file"
  done
  gtk4=$(nm -D --defined-only "$build/gtk4/libtamsel-gauge-counter-gtk4.so" | cut -d' ' -f3 |
    grep -vE '^(_edata|_end|__bss_start)$')
  grep -q tgc_counter_get_type <<<"$gtk4" || fail "the widget's library lacks its type"
  grep -v '^tgc_counter_' <<<"$gtk4" && fail "the widget's library shows more than its own API"
  echo '#include <gtk4/tgc_counter.h>' | cc -fsyntax-only -Wall -Wextra -Werror \
    $(pkg-config --cflags tamsel-gauge-counter-gtk4) -x c - ||
    fail "the widget's header does not compile on its own as C"
fi
grep -E '^((vtable|typeinfo|typeinfo name) for )?(std|__gnu_cxx)::' <<<"$face
$window" &&
  fail "a library shows the C++ library's code"
echo "PASS: $out"
