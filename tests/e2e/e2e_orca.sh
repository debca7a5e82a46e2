#!/usr/bin/env bash
# The program as Orca 43 speaks it, under a window manager: each counter's name and number when
# Tab reaches it and from where-am-I, the slider's name and its value as the label beside it
# shows it, and the About box read when it opens. What Orca says is what it writes on its
# debug file's "SPEECH OUTPUT:" lines; speech-dispatcher speaks through its dummy module into
# libao's null driver, so no sound card is needed.
# Usage: e2e_orca.sh PROGRAM OUTPUT_DIR
source "$(dirname "$0")/lib.sh"
run_under_xvfb "$@"
unset NO_AT_BRIDGE
program=$1 out=$2
rm -rf "$out"
mkdir -p "$out"

# A home of its own for speech-dispatcher, libao and Orca, and a runtime folder for their
# sockets (kept short: a socket's path has at most 107 bytes).
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_CACHE_HOME=$out/home/.cache
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tgc-orca.XXXXXX)
export XDG_RUNTIME_DIR
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
EOF
echo 'default_driver=null' >"$HOME/.libao"

# Last started, first stopped: Orca says goodbye through speech-dispatcher, which must still be
# there.
pids=()
trap 'stop_in_turn "${pids[@]}"; rm -rf "$XDG_RUNTIME_DIR"' EXIT

XDG_CONFIG_HOME=$out/openbox XDG_CACHE_HOME=$out/openbox openbox --sm-disable \
  >"$out/openbox.log" 2>&1 &
pids+=($!)
poll 20 xprop -root -notype _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"

# In the foreground, so that it ends with the test rather than after its idle timeout.
speech-dispatcher --run-single --timeout 0 >"$out/speech-dispatcher.log" 2>&1 &
pids+=($!)
poll 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  fail "speech-dispatcher did not start"

# Orca's own customizations, from its settings folder: the debug file a line at a time, so that
# the test reads each line as soon as it is spoken.
spoken=$out/orca-debug.txt
mkdir -p "$out/orca-settings"
cat >"$out/orca-settings/orca-customizations.py" <<'EOF'
import orca.debug

orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
orca -u "$out/orca-settings" --debug-file "$spoken" >"$out/orca.log" 2>&1 &
pids+=($!)

# heard: how many lines Orca has spoken so far. said UTTERANCE...: waits up to 20 seconds for
# Orca to speak the UTTERANCEs, one after the other, after the last `heard`, and fails with what
# it spoke since. Orca writes one line for each stretch of speech between its pauses; a line
# holds the text in quotes, then the voice.
mark=0
heard() { mark=$(grep -c 'SPEECH OUTPUT:' "$spoken" 2>/dev/null || true); }
since_mark() {
  grep 'SPEECH OUTPUT:' "$spoken" 2>/dev/null | tail -n +"$((mark + 1))" |
    sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{.*/\1/p"
}
spoke_in_turn() {
  local expected
  expected=$(printf '%s\n' "$@")
  [[ $'\n'"$(since_mark)"$'\n' == *$'\n'"$expected"$'\n'* ]]
}
said() {
  poll 20 spoke_in_turn "$@" || fail "Orca did not say $(printf '"%s" ' "$@")in turn; it said:
$(since_mark)"
}
# press KEY UTTERANCE...: the key, then what Orca says for it.
press() {
  local key=$1
  shift
  heard
  xdotool key "$key"
  said "$@"
}

# Orca takes some seconds to start, more on a busy machine.
poll 60 spoke_in_turn "Screen reader on." || fail "Orca did not start (see $out/orca.log)"
heard
"$program" &
PROGRAM_PID=$!
pids+=("$PROGRAM_PID")
WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^TamselGaugeCounter$' | head -1)
[ -n "$WINDOW" ] || fail "no window titled TamselGaugeCounter appeared"
xdotool windowactivate --sync "$WINDOW"
said "TamselGaugeCounter frame." "0 push button."

# "12356.89" from the keyboard, and the wheels at rest on it.
press Tab "12356.89 push button."
xdotool key space
wait_still "$out" rolled

# The slider speaks its name, and its value as the label beside it shows it.
press Tab "Rolling speed horizontal slider 0.2."
press End "3.00"

# Each counter, on focus and from where-am-I: its name and role, then the number its wheels
# are on. Orca makes one utterance of them, with a pause after the role, where its debug file
# starts a new line.
press Tab "Top counter statusbar." "12356.9."
press Tab "Middle counter statusbar." "2356.89."
press Tab "Bottom counter statusbar." "12356.9."
press KP_Enter "Bottom counter statusbar." "12356.9."
press shift+Tab "Middle counter statusbar." "2356.89."
press shift+Tab "Top counter statusbar." "12356.9."
press shift+Tab "Rolling speed horizontal slider 3.00."

# The About box through the window's menu, read as it opens.
press F10 "menu."
about="About TamselGaugeCounter dialog TamselGaugeCounter, Version 1.0 Odometer counters that roll."
press a "$about" "OK push button."
press Escape "Rolling speed horizontal slider 3.00."
end_program
echo "PASS: $out"
