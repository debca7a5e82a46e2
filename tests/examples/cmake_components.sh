#!/usr/bin/env bash
# find_package(TamselGaugeCounter COMPONENTS ...) against prefixes with some components
# installed, and with GTK 4's pkg-config file hidden: each component asked for is found with its
# own dependencies alone (the face's consumer builds without GTK 4), one that cannot be found
# fails the package with a reason naming it, and without COMPONENTS whatever can be found is.
# Usage: cmake_components.sh BUILD_DIR OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
build=$1 out=$2
consumer=$(cd "$(dirname "$0")/components" && pwd)
rm -rf "$out"
mkdir -p "$out"

# Two prefixes: every component, and the face's alone (with the CMake package's entry point).
for component in development face face_dev window window_dev gtk4 gtk4_dev; do
  cmake --install "$build" --prefix "$out/all" --component "$component" >/dev/null
done
for component in development face face_dev; do
  cmake --install "$build" --prefix "$out/face" --component "$component" >/dev/null
done
cmake --install "$build" --prefix "$out/none" --component development >/dev/null

# pkg-config's own folders, without GTK 4 (gtk4.pc and those that require it).
mkdir "$out/pc-without-gtk4"
for dir in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
  [ -d "$dir" ] || continue
  for pc in "$dir"/*.pc; do
    case $(basename "$pc") in gtk4*) ;; *) ln -sf "$pc" "$out/pc-without-gtk4/" ;; esac
  done
done
[ -e "$out/pc-without-gtk4/cairo.pc" ] || fail "cairo.pc not among pkg-config's files"

# name | prefix | GTK 4's .pc | what follows REQUIRED | outcome: "ok" and what is found, or
# the text of the reason the package is not found
cases="
face-without-gtk4     |all |hidden |COMPONENTS;face            |ok face:TRUE
all-without-gtk4      |all |hidden |                           |ok face:TRUE window:TRUE gtk4:FALSE
gtk4-without-gtk4     |all |hidden |COMPONENTS;gtk4            |component gtk4 needs the pkg-config module gtk4 (the Debian package libgtk-4-dev), which pkg-config does not find
gtk4-and-window       |all |shown  |COMPONENTS;gtk4;window     |ok window:TRUE gtk4:TRUE
gtk4-not-installed    |face|shown  |COMPONENTS;face;gtk4       |component gtk4 was asked for but libtamsel-gauge-counter-gtk4 is not installed (its development files: the Debian package libtamsel-gauge-counter-gtk4-dev
gtk4-optional         |face|shown  |COMPONENTS;face;OPTIONAL_COMPONENTS;gtk4|ok face:TRUE gtk4:FALSE
what-is-installed     |face|shown  |                           |ok face:TRUE window:FALSE gtk4:FALSE
unknown-component     |face|shown  |COMPONENTS;dials           |there is no component dials (there are face, window and gtk4)
nothing-installed     |none|shown  |                           |none of its components is installed
"
while IFS='|' read -r name prefix pc find outcome; do
  [ -n "$name" ] || continue
  name=$(xargs <<<"$name") prefix=$(xargs <<<"$prefix") pc=$(xargs <<<"$pc")
  find=$(xargs <<<"$find")
  pc_libdir=()
  [ "$pc" = hidden ] && pc_libdir=(PKG_CONFIG_LIBDIR="$out/pc-without-gtk4")
  log=$out/$name.log
  status=0
  env "${pc_libdir[@]}" cmake -S "$consumer" -B "$out/$name" -DCMAKE_PREFIX_PATH="$out/$prefix" \
    -DTGC_FIND="$find" >"$log" 2>&1 || status=$?
  # CMake wraps the reason it prints.
  said=$(tr -s ' \n' '  ' <"$log")
  if [[ $outcome == ok* ]]; then
    [ "$status" -eq 0 ] || fail "$name: does not configure (see $log)"
    for found in ${outcome#ok }; do
      grep -qx -- "-- found ${found%%:*}: ${found#*:}" "$log" ||
        fail "$name: ${found%%:*} is not found as ${found#*:} (see $log)"
    done
  else
    [ "$status" -ne 0 ] || fail "$name: configures, but should fail (see $log)"
    grep -qF -- "Reason given by package: $outcome" <<<"$said" ||
      fail "$name: fails without saying \"$outcome\" (see $log)"
  fi
done <<<"$cases"

# The face's consumer builds and runs where GTK 4 is hidden.
env PKG_CONFIG_LIBDIR="$out/pc-without-gtk4" cmake --build "$out/face-without-gtk4" \
  >"$out/face-without-gtk4-build.log" 2>&1 ||
  fail "the face's consumer does not build without GTK 4 (see $out/face-without-gtk4-build.log)"
"$out/face-without-gtk4/paint_face" "$out/painted.png" || fail "paint_face failed"
echo "PASS: $out"
