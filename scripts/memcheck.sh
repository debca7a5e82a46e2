#!/usr/bin/env bash
# Runs the real program under valgrind's memcheck with no display. headless_user (tests/app)
# is the program, main() and all, with a user of its own on the headless back end, who rolls
# the counters with both buttons at several speeds, opens the About box, minimises and
# restores the dialog and ends it with Escape. Fails on any invalid read or write, use of an
# uninitialised value or memory definitely lost, other than the third-party leaks named in
# scripts/valgrind.supp; and when the program did not end with status 0, with its user done
# and no graphics object alive.
# Usage: scripts/memcheck.sh   (builds build/ first, RelWithDebInfo; valgrind's log goes to
#        build/memcheck.log)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/setup.sh"
source "$root/scripts/build.sh"
if ! command -v valgrind >/dev/null; then
  echo "memcheck.sh needs valgrind (Debian: valgrind)" >&2
  exit 1
fi
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# GLib's slice allocator would hand out objects from slabs of its own, where a lost one stays
# invisible to memcheck.
export G_SLICE=always-malloc
log=$root/build/memcheck.log
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --error-exitcode=1 --suppressions="$root/scripts/valgrind.supp" -s \
  --log-file="$log" "$root/build/tests/app/headless_user" >"$output" 2>&1 || status=$?

cat "$output"
# What was lost and which suppressions were used (valgrind lists them with -s).
grep -E 'definitely lost:|used_suppression:|ERROR SUMMARY:' "$log" |
  sed -E "s/^(==|--)[0-9]+(==|--) *//; s|$root/||" | awk '!seen[$0]++'
echo "Exit status: $status"
if [ "$status" != 0 ] || ! grep -q '^The headless user is done' "$output" ||
  grep -q 'still alive' "$output"; then
  echo "FAIL: see $log" >&2
  exit 1
fi
echo "PASS (valgrind's log: $log)"
