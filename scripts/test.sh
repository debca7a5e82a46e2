#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (labels unit, gui and e2e); then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit and gui tests
# there, failing on any report; last it builds the Debian packages and checks them (see
# package.sh). Without a display the tests run under Xvfb.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

in_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

echo "== Tests"
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
in_display ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
configure_and_build "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
in_display ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)" -L 'unit|gui'

# The Debian packages and lintian; on CI (a throwaway machine) they are installed and used too.
bash "$here/package.sh"
