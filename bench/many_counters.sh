#!/usr/bin/env bash
# What many counters in one window cost on the GTK back end, on a virtual display of its own:
# CPU of one core (program and X server) while every wheel rolls and at rest, and resident
# memory, for 1, 10 and 100 counters.
#
#   bash bench/many_counters.sh [SECONDS] [BUILD_DIR]
set -euo pipefail

seconds=${1:-20}
build=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
program=$build/bench/many_counters

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1000x1800x24 -nolisten tcp &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1

export DISPLAY=$display GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=1 NO_AT_BRIDGE=1
for count in 1 10 100; do
  "$program" "$count" "$seconds" "$server"
done
