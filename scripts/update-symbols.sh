#!/usr/bin/env bash
# Writes the libraries' symbols templates (package/symbols/<package>.symbols) anew from the
# libraries that package.sh built in build-package, when their interface changed on purpose.
# A symbol already in a template keeps the version it came in with, a new one gets the project's
# version; C++ symbols are written demangled with the (c++) tag, as the headers name them. A lost
# symbol stays as a #MISSING comment: losing one breaks programs linked with the library, which
# then needs a new soname.
# Usage: scripts/update-symbols.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-package
config=$build/CPackConfig.cmake
[ -f "$config" ] || {
  echo "no $config: run scripts/package.sh first" >&2
  exit 1
}
setting() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$config"; }
version=$(setting CPACK_PACKAGE_VERSION)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for entry in $(setting CPACK_TGC_LIBRARY_PACKAGES | tr ';' ' '); do
  component=${entry%%:*} package=${entry#*:}
  template=$root/package/symbols/$package.symbols
  DESTDIR=$stage/$component cmake --install "$build" --component "$component" >/dev/null
  # A new library's template starts with its header: the soname, the package, and the -dev
  # package whose version a program's build names.
  [ -s "$template" ] || printf '%s\n' \
    "libtamsel-gauge-counter-$component.so.1 $package #MINVER#" \
    "* Build-Depends-Package: libtamsel-gauge-counter-$component-dev" >"$template"
  # A second pass reads the demangled names that the first wrote, sorts them among the rest and
  # merges the constructors and destructors that demangle alike.
  for pass in 1 2; do
    dpkg-gensymbols -q -t -c0 -p"$package" -v"$version" -P"$stage/$component" -I"$template" \
      -O"$stage/$package.symbols"
    # dpkg-gensymbols writes new symbols mangled; c++filt reads them in one go, in their order.
    sed -n 's/^ \(_Z[^@ ]*\)@Base .*/\1/p' "$stage/$package.symbols" | c++filt >"$stage/demangled"
    awk -v demangled="$stage/demangled" '
      /^ _Z[^@ ]*@Base / {
        getline name <demangled
        print " (c++)\"" name "@Base\"" substr($0, index($0, "@Base") + 5)
        next
      }
      { print }' "$stage/$package.symbols" >"$template"
  done
  echo "$template"
done
