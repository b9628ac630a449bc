#!/usr/bin/env bash
# Starts of the real program on an X server that has no other client (no window manager: its
# connection would keep the server from resetting) and resets when its last
# client leaves (Xvfb as `xinit` starts one: no -noreset), the server, the
# program and three busy loops sharing one processor, as a loaded machine schedules them. The
# program's check of the display must not be that last client leaving: each of 12 starts
# completes and ends with 0 on SIGTERM, never with the window platform's abort (134, "could not
# connect to display") that a check closing its connection before the application connected
# gave in most starts. Skips (77) without Xvfb or taskset.
# Arguments: the program, a folder for its output.
set -uo pipefail
program=$1 out=$2
for tool in Xvfb taskset; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
mkdir -p "$out"
home=$(mktemp -d)
veyra_pid= xvfb_pid= busy=()
trap '[ -n "$veyra_pid" ] && kill $veyra_pid 2>/dev/null; kill ${busy[*]} $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "$*"; exit 1; }
cpu=$(taskset -cp $$ | sed 's/.*: //; s/[,-].*//')
taskset -c "$cpu" Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
poll 20 test -s "$home/display" || { echo "skipped: no virtual display could be started"; exit 77; }
export DISPLAY=":$(head -n 1 "$home/display")" QT_QPA_PLATFORM=xcb
use_private_folders "$home"
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
for _ in 1 2 3; do
  taskset -c "$cpu" sh -c 'while :; do :; done' &
  busy+=($!)
done

for start in $(seq 1 12); do
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  taskset -c "$cpu" "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  end=$((${EPOCHREALTIME/./} + 120000000))
  until started_up; do
    ((${EPOCHREALTIME/./} < end)) || fail "start $start: no complete start within 120 s"
    if ! kill -0 "$veyra_pid" 2>/dev/null; then
      wait "$veyra_pid"
      fail "start $start: ended by itself with $?: $(head -n 3 "$out/program.out")"
    fi
    sleep 0.1
  done
  kill -TERM "$veyra_pid"
  poll 60 program_gone || fail "start $start: the program still runs a minute after SIGTERM"
  wait "$veyra_pid"
  rc=$? veyra_pid=
  [ "$rc" = 0 ] || fail "start $start: ended with $rc after SIGTERM: $(head -n 3 "$out/program.out")"
done
echo "12 starts on a server that resets when its last client leaves completed and ended with 0"
