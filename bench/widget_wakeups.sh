#!/usr/bin/env bash
# What a GTK 4 program of TgcCounters costs at rest, beside the same window of GtkLabels as the
# floor: how often it wakes (context switches of all its threads, voluntary or not) and CPU of
# one core, over SECONDS from a second after every counter has rested. Then what one and a
# hundred counters kept rolling cost, beside as many GtkLabels given a new number at the
# counters' cadence (every 60 ms), and a hundred GtkPictures given the next of ten images of a
# counter's size at that cadence, over the same SECONDS from a second after the window is
# mapped, with GTK's default renderer (GL; on Xvfb Mesa's llvmpipe, which renders on the
# program's own threads) and with its cairo renderer. Each program runs on a virtual display in a
# session bus of its own, as on a desktop, and beside it the display server's CPU. Last, the
# rolling again on GNOME's compositor, mutter, headless on Wayland.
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

# One line for each thread of process $1: its id and its context switches.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '/^(non)?voluntary_ctxt_switches:/ { n += $2 }
      END { if (NR) print tid, n }' "$task"/status 2>/dev/null || true
  done
}

# The wake-ups between two readings of switches: each thread's growth, all of a new thread's,
# and one for each thread that ended (the wake that ended it), whose count went with it; then
# how many threads ended.
wakeups() {
  awk 'NR == FNR { before[$1] = $2; next }
    { n += $2 - before[$1]; delete before[$1] }
    END { for (tid in before) ended++; print n + ended, ended + 0 }' "$1" "$2"
}

# User and system time of process $1 in clock ticks: the 12th and 13th fields after the command.
cpu_ticks() {
  sed 's/.*) //' /proc/"$1"/stat | awk '{ print $12 + $13 }'
}

# measure KIND COUNT [rolling]; GSK_RENDERER chooses the renderer, the default where unset.
measure() {
  local kind=$1 count=$2 mode=${3:-} log session pid before after
  local state=${mode:-at rest} renderer=${GSK_RENDERER:-default}
  log=$(mktemp) before=$(mktemp) after=$(mktemp)
  dbus-run-session -- "$program" "$kind" "$count" $mode >"$log" 2>/dev/null &
  session=$!
  for ((i = 0; i < 600; i++)); do
    pid=$(awk -v state="$state" 'index($0, state " ") == 1 { print $NF }' "$log")
    [ -z "$pid" ] || break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    echo "$kind $count $state: not ready within a minute" >&2
    rm -f "$log" "$before" "$after"
    kill "$session"
    return 1
  fi
  sleep 1
  local c0 t0 c1 t1 s0=0 s1=0 woken ended
  switches "$pid" >"$before"
  [ -z "$server" ] || s0=$(cpu_ticks "$server")
  c0=$(cpu_ticks "$pid") t0=$(date +%s.%N)
  sleep "$seconds"
  switches "$pid" >"$after"
  c1=$(cpu_ticks "$pid") t1=$(date +%s.%N)
  [ -z "$server" ] || s1=$(cpu_ticks "$server")
  read -r woken ended < <(wakeups "$before" "$after")
  rm -f "$log" "$before" "$after"
  kill "$pid"
  wait "$session" || true
  awk -v kind="$kind" -v count="$count" -v state="$state" -v renderer="$renderer" -v s="$woken" \
    -v ended="$ended" -v c="$((c1 - c0))" -v server="$((s1 - s0))" -v hz="$hz" -v t0="$t0" \
    -v t1="$t1" -v display="$where" 'BEGIN {
      t = t1 - t0
      printf "%-7s %-8s %3d  %-7s %-7s %.0f s: %8.2f wake-ups/s  cpu %7.3f %%  %s %6.2f %%  " \
        "threads ended %d\n", display, kind, count, state, renderer, t, s / t, 100 * c / hz / t,
        display == "Xvfb" ? "X server" : "mutter", 100 * server / hz / t, ended
    }'
}

rolling() {
  local count
  for count in 1 100; do
    measure counters "$count" rolling
    measure labels "$count" rolling
  done
  measure pictures 100 rolling
}

where=Xvfb
measure counters 1
measure counters 100
measure labels 100
rolling
GSK_RENDERER=cairo rolling
kill "$server"
wait "$server" 2>/dev/null || true

# On GNOME's compositor, mutter, in its headless Wayland mode, where GTK redraws only what
# changed in a frame (on Xvfb its X11 back end draws and sends the whole window every frame):
# the same rolling, and mutter's CPU beside the program's.
where=mutter
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tgc-bench.XXXXXX)
export XDG_RUNTIME_DIR WAYLAND_DISPLAY=tgc-bench GDK_BACKEND=wayland
unset DISPLAY
# mutter in a session bus of its own, as a desktop session has.
dbus-run-session -- mutter --headless --wayland --no-x11 --virtual-monitor 1200x2000 \
  --wayland-display="$WAYLAND_DISPLAY" >/dev/null 2>&1 &
compositor=$!
for ((i = 0; i < 300; i++)); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  sleep 0.1
done
# Ending the session bus leaves mutter running: end mutter itself.
server=$(pgrep -P "$compositor" -x mutter)
trap 'kill $server 2>/dev/null || true; wait $compositor; rm -rf "$XDG_RUNTIME_DIR"' EXIT
rolling
GSK_RENDERER=cairo rolling
