#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (labels unit, gui and e2e).
# Exits non-zero when anything fails. Without a display the tests run under Xvfb.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

run_tests=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -n "${DISPLAY:-}" ]; then
  "${run_tests[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run_tests[@]}"
fi
