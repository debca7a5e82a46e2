#!/usr/bin/env bash
# What a GTK 4 program of TgcCounters costs at rest, beside the same window of GtkLabels as the
# floor: how often it wakes (context switches of all its threads, voluntary or not) and CPU of
# one core, over SECONDS from a second after every counter has rested. Each program runs on a
# virtual display in a session bus of its own, as on a desktop.
#
#   bash bench/widget_wakeups.sh [SECONDS] [BUILD_DIR]
set -euo pipefail

seconds=${1:-20}
build=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
program=$build/bench/widget_wakeups
hz=$(getconf CLK_TCK)

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1000x1800x24 -nolisten tcp &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=1

# Context switches of every thread of process $1; threads that ended took theirs with them.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n }'
}

# User and system time of process $1 in clock ticks: the 12th and 13th fields after the command.
cpu_ticks() {
  sed 's/.*) //' /proc/"$1"/stat | awk '{ print $12 + $13 }'
}

measure() {
  local kind=$1 count=$2 log session pid
  log=$(mktemp)
  dbus-run-session -- "$program" "$kind" "$count" >"$log" 2>/dev/null &
  session=$!
  for ((i = 0; i < 600; i++)); do
    pid=$(awk '/^at rest/ { print $3 }' "$log")
    [ -z "$pid" ] || break
    sleep 0.1
  done
  rm -f "$log"
  if [ -z "$pid" ]; then
    echo "$kind $count: did not come to rest within a minute" >&2
    kill "$session"
    return 1
  fi
  sleep 1
  local s0 c0 t0 s1 c1 t1
  s0=$(switches "$pid") c0=$(cpu_ticks "$pid") t0=$(date +%s.%N)
  sleep "$seconds"
  s1=$(switches "$pid") c1=$(cpu_ticks "$pid") t1=$(date +%s.%N)
  kill "$pid"
  wait "$session" || true
  awk -v kind="$kind" -v count="$count" -v s="$((s1 - s0))" -v c="$((c1 - c0))" -v hz="$hz" \
    -v t0="$t0" -v t1="$t1" 'BEGIN {
      t = t1 - t0
      printf "%-8s %3d  at rest %.0f s: %6.2f wake-ups/s  cpu %.3f %%\n", kind, count, t, s / t,
        100 * c / hz / t
    }'
}

measure counters 1
measure counters 100
measure labels 100
