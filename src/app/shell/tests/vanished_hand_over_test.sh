#!/usr/bin/env bash
# A second start with a file that no longer exists, handed to the real program running on a
# virtual X display: the workstation tells 5126 in one box, the second start shows none of its
# own, ends with 1 (a failed job) and says on stderr what the workstation answered. Skips (77)
# without Xvfb or xdotool.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
begin_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
launch_program

before=$(program_window_ids)
"$program" "$home/gone.ziz" >"$out/second.out" 2>&1 &
second=$!
box=$(await_new_window "$before") || fail "the workstation showed no box"
name=$(xdotool getwindowname "$box")
import -window root "$out/box.png"
[ "$name" = Error ] || fail "the box is \"$name\", not the workstation's error"
focus_window "$box" || fail "the box did not take the keyboard"
xdotool key Return
await_gone "$box"
# The second start ends without a box of its own.
poll 60 eval '! kill -0 $second 2>/dev/null' || { import -window root "$out/second-box.png"; fail "the second start still runs (a box of its own?)"; }
wait "$second"
rc=$?
cat "$out/second.out"
[ "$rc" = 1 ] || fail "the second start ended with $rc"
grep -q "^veyra: the running workstation could not open $home/gone.ziz: Error ( ZUL 5126 ): The file does not exist" "$out/second.out" ||
  fail "the second start did not say what the workstation answered"
[ "$(program_windows | wc -l)" = 1 ] || fail "a box is still shown"
echo "one box, the second start ended with 1 and said why"
