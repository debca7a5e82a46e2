#!/usr/bin/env bash
# A parent project adds the source folder with add_subdirectory and BUILD_TESTING off, on a
# machine where GoogleTest and Google Benchmark cannot be found and without the GTK 4 widget; it
# builds and links the face library, and its program paints what render_face paints.
# Usage: subproject.sh SOURCE_DIR RENDER_FACE OUTPUT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
source_dir=$1 render_face=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cmake -S "$(dirname "$0")/subproject" -B "$out/build" -DTGC_SOURCE_DIR="$source_dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTGC_BUILD_GTK4=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$out/configure.log" || fail "configure (see $out/configure.log)"
cmake --build "$out/build" -j 2 --target paint_face >"$out/build.log" ||
  fail "build (see $out/build.log)"
"$out/build/paint_face" "$out/painted.png" || fail "paint_face failed"
"$render_face" --style 2 --size 324x52 --value 12356.89 "$out/expected.png"
same_picture "$out/painted.png" "$out/expected.png" 0 ||
  fail "the face differs from render_face's (see $out/painted.png)"
echo "PASS: $out"
