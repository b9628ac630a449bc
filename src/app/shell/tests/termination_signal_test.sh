#!/usr/bin/env bash
# SIGTERM to the real program on a virtual X display, with a design open and changed (a design
# opens as changed until it has an overview) and a tool window shown: the program ends within
# 10 s as File Exit ends it, asking nothing, its log naming the design whose changes are lost,
# the design's file as it was, and the log's end line written. Skips (77) without Xvfb or
# xdotool.
# Arguments: the program, the design maker, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 out=$3
session_tools="Xvfb xdotool import"
source "$(dirname "$0")/xvfb_session.sh"
start_with_design t.ziz
cp "$design" "$home/t.before"
open_file "$design" || fail "no open dialog"
menu 178 s || fail "the Window menu did not open"
window_named "^Selection options$" >/dev/null || fail "no selection options were shown"
import -window root "$out/before-signal.png"

kill -TERM "$veyra_pid"
program_ended || fail "the program still runs a minute after SIGTERM"
echo "ended with $rc"
grep -q "Warning: Ended by signal 15: the unsaved changes of the design $design are lost" "$log" ||
  fail "the log does not name the changed design: $(grep -i signal "$log")"
grep -q -- "--- Weftorane terminated successfully" "$log" || fail "the log has no end line"
cmp -s "$design" "$home/t.before" || fail "the design's file changed"
echo "ended within 10 s, the changed design named in the log"
