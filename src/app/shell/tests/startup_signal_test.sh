#!/usr/bin/env bash
# SIGTERM and SIGINT while the start still shows a modal window, on a virtual X display: the
# question a fresh user's first start asks about the installed plug-ins, and the error box of
# `veyra missing.ziz`. The program ends within 10 s as File Exit ends it (the log's end line),
# never completes its start and shows no main window afterwards. Skips (77) without Xvfb or
# xdotool.
# Arguments: the program, a plug-in that makes the first start ask its question, a folder for
# screenshots.
set -uo pipefail
program=$1 plugin=$2 out=$3
session_tools="Xvfb xdotool import"
source "$(dirname "$0")/xvfb_session.sh"
ln -s "$(readlink -f "$plugin")" "$VEYRA_PLUGIN_DIR/"

# Waits for the program's window named $1, then sends signal $2: the program must end within
# 10 s without completing its start.
ended_by_signal() {
  window_named "$1" >/dev/null || fail "no window \"$1\" was shown: $(cat "$out/program.out")"
  import -window root "$out/before-$2.png"
  kill "-$2" "$veyra_pid"
  poll 10 program_gone || fail "the program still runs 10 s after SIG$2 at \"$1\""
  wait "$veyra_pid"; rc=$?; veyra_pid=
  ! started_up || fail "the start completed after SIG$2"
  grep -q -- "--- Weftorane terminated successfully" "$log" || fail "the log has no end line after SIG$2"
  echo "SIG$2 at \"$1\": ended with $rc"
}

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
ended_by_signal "^Question$" TERM

# The plug-in is known now (or asked for again): the questions answered, the error box waited for.
rm -f "$log"
"$program" "$home/missing.ziz" >"$out/program.out" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 150); do
  xdotool search --onlyvisible --name "^Error$" >/dev/null 2>&1 && break
  question=$(xdotool search --onlyvisible --name "^Question$" 2>/dev/null | tail -n 1)
  [ -n "$question" ] && answer_window "$question" Escape
  sleep 0.2
done
ended_by_signal "^Error$" INT
echo "both starts ended within 10 s"
