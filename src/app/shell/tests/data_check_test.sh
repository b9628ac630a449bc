#!/usr/bin/env bash
# The design-data check of the real program on a virtual X display: a design opened, Check
# design data picked from the Functions menu, its options confirmed, the line check's result
# and the empty-line search's told; then a
# second run cancelled in its options, and the program still answers.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
# While the check runs its progress fills the status bar and the task animation turns there, so
# its messages are compared above the status bar (the references cropped alike; whole screens,
# written anew as shot does with VEYRA_WRITE_REFERENCES=1).
above_status=1024x550+0+0
shot_above_status() {
  await_still "$above_status"
  import -window root "$out/$1-full.png" || fail "no screenshot $1"
  convert "$out/$1-full.png" -crop "$above_status" +repage "$out/$1.png"
  convert "$references/$1.png" -crop "$above_status" +repage "$out/$1-reference.png"
  differing=$(compare -metric AE -fuzz 12% "$out/$1-reference.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference above the status bar: $differing (screenshot $out/$1.png)"
  if [ "${VEYRA_WRITE_REFERENCES:-0}" = 1 ] && ! { [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ]; }; then
    cp "$references/$1.png" "$out/$1-old.png" 2>/dev/null
    cp "$out/$1-full.png" "$references/$1.png" && echo "$1: written anew" && return 0
  fi
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ] || fail "$1 differs from its reference"
}
start_with_design c.ziz
open_file "$design" || fail "no open dialog"
await_still
menu_base=$(windows | wc -l)
menu 100 d || fail "the Functions menu did not open"
shot data-check-options
keys Return
shot_above_status data-check-result
keys Return
shot_above_status data-check-search
keys Return
menu 100 d || fail "the Functions menu did not open again"
keys Escape
[ "$(windows | wc -l)" -eq "$menu_base" ] || fail "a window stayed open after the cancelled check"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
