#!/usr/bin/env bash
# configure_and_build DIR [CMAKE_ARGS...]: configures the build folder DIR once (with the
# given cache settings), then builds what changed. Sourced by run.sh and test.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

configure_and_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" "$@"
  fi
  cmake --build "$dir" -j "$(nproc)"
}
