#!/usr/bin/env bash
# configure_and_build DIR [CMAKE_ARGS...]: configures the build folder DIR with the given cache
# settings (again each time, so that a folder made before a script changed its settings takes the
# new ones; nothing is rebuilt when they are the same), then builds what changed. Sourced by
# run.sh, test.sh and package.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null &&
    cmake --build "$dir" -j "$(nproc)"
}
