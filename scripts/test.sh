#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (labels unit, gui and e2e); then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit and gui tests
# there, failing on any report; last it builds the Debian packages and checks them (see
# package.sh; on CI they are installed and the examples run against them). Without a display
# the tests run under Xvfb; every test that starts a GUI program gives it a session bus of its
# own. Every stage runs even when an earlier one failed; a line for each closes the run, and
# the status is non-zero when any failed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

summary=()
failed=0

# passed STAGE / failed STAGE WHY: one line of the closing summary.
passed() { summary+=("$1: passed"); }
failed() {
  summary+=("$1: FAILED: $2")
  failed=$((failed + 1))
}

in_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# ctest_stage STAGE BUILD_DIR [CTEST_ARGS...]: runs the tests of BUILD_DIR; on failure the stage
# names the tests that failed, as ctest lists them.
ctest_stage() {
  local stage=$1 build=$2
  shift 2
  if in_display ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"; then
    passed "$stage"
  else
    local names
    names=$(cut -d: -f2- "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null |
      paste -sd' ' -)
    failed "$stage" "${names:-ctest failed}"
  fi
}

stage="tests"
echo "== Tests"
if configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  ctest_stage "$stage" "$root/build"
else
  failed "$stage" "the build failed"
fi

stage="sanitizer tests"
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if configure_and_build "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize"; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest_stage "$stage" "$root/build-sanitize" -L 'unit|gui'
else
  failed "$stage" "the build failed"
fi

stage="packages"
packaged=false
if bash "$here/package.sh"; then
  passed "$stage"
  packaged=true
else
  failed "$stage" "the build or lintian (see above)"
fi

# On CI, a throwaway machine, the packages are installed and used too.
if [ "${CI:-}" = true ]; then
  stage="installed packages"
  if ! $packaged; then
    failed "$stage" "no packages to install"
  elif bash "$here/install-packages.sh"; then
    passed "$stage"
  else
    failed "$stage" "the install or an example against it (see above)"
  fi
fi

echo "== Summary"
printf '%s\n' "${summary[@]}"
echo "stages: $((${#summary[@]} - failed)) passed, $failed failed"
((failed == 0))
