#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/setup.sh"
source "$here/build.sh"

configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
program="$root/build/app/TamselGaugeCounter"
if [ ! -x "$program" ]; then
  echo "TamselGaugeCounter cannot be run yet: so far only the counter's core and its tests" >&2
  echo "are built. 'bash scripts/test.sh' runs those tests." >&2
  exit 1
fi
exec "$program"
