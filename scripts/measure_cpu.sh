#!/usr/bin/env bash
# Measures the real program's CPU time (user + system, from /proc) and resident memory on a
# virtual display with a window manager, as on a desktop: SECONDS at rest after the first roll, then SECONDS while the buttons keep
# all three counters rolling, then SECONDS of the same clicks on "0" with the counters already
# there (what the clicks cost the toolkit without any rolling). Prints one line per phase.
# Usage: scripts/measure_cpu.sh [SECONDS [PROGRAM]]   (default 60 s; without PROGRAM it builds
#        build/app/TamselGaugeCounter first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${TGC_E2E_IN_XVFB:-}" ] && [ -z "${2:-}" ]; then
  source "$root/scripts/setup.sh"
  source "$root/scripts/build.sh"
  configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
source "$root/tests/e2e/lib.sh"
run_under_xvfb "$@"
seconds=${1:-60}
program=${2:-$root/build/app/TamselGaugeCounter}
out=$(mktemp -d)
# Without a window manager GTK asks the server at every frame which hints one supports.
XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; rm -rf "$out"' EXIT
poll 20 xprop -root -notype _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"

ticks_per_second=$(getconf CLK_TCK)
# User + system time of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PROGRAM_PID/stat"; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status"; }

# report PHASE START_TICKS: CPU share of one core over the phase, and resident memory.
report() {
  local used=$(($(cpu_ticks) - $2))
  awk -v phase="$1" -v used="$used" -v hz="$ticks_per_second" -v s="$seconds" -v rss="$(resident_kb)" \
    'BEGIN { printf "%-8s CPU %.2f %% of one core over %d s (%.2f s), resident %.1f MB\n",
             phase, 100 * used / hz / s, s, used / hz, rss / 1024 }'
}

start_program "$program"
wait_still "$out" first-roll

start=$(cpu_ticks)
sleep "$seconds"
report "at rest" "$start"

# From 0 to 12356.89 and back the furthest wheel turns nine digits, 45 steps at the slowest
# speed: about 3.4 s. A click every 3 s keeps every counter rolling.
start=$(cpu_ticks)
deadline=$((SECONDS + seconds))
button=("${BUTTON_ZERO[@]}")
while ((SECONDS < deadline)); do
  click "${button[@]}"
  if [ "${button[0]}" = "${BUTTON_ZERO[0]}" ]; then button=("${BUTTON_SAMPLE[@]}"); else button=("${BUTTON_ZERO[@]}"); fi
  sleep 3
done
report "rolling" "$start"

click "${BUTTON_ZERO[@]}"
wait_still "$out" at-zero
start=$(cpu_ticks)
deadline=$((SECONDS + seconds))
while ((SECONDS < deadline)); do
  click "${BUTTON_ZERO[@]}"
  sleep 3
done
report "clicks" "$start"

end_program
