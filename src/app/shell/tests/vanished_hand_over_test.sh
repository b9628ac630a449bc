#!/usr/bin/env bash
# Second starts with a file that no longer exists, handed to the real program running on a
# virtual X display under its window manager: the workstation tells 5126 in one box, whatever
# time its user takes to answer it (at once, after 5 s, after 11 s: longer than the hand-over's
# time-out); the second start shows none of its own, waits for the answer (telling on stderr
# that it waits on once the time-out has passed), ends with 1 and says what the workstation
# answered. The desktop entry (one start per file, all at once) with a design that exists and
# one that has gone shows the one box as well, the workstation running or not yet: the existing
# design's start ends with 0. Skips (77) without Xvfb or xdotool.
# Arguments: the program, the design maker, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/virtual_display.sh"
begin_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/kept.ziz" >/dev/null 2>&1 || fail "the design could not be made"
entry_exec=$(sed -n 's/^Exec=//p' "$here/../../../desktop/share/veyra.desktop")
[[ "$entry_exec" == "veyra %f" ]] || fail "the desktop entry starts \"$entry_exec\", which this script does not know"
told="veyra: the running workstation could not open $home/gone.ziz: Error ( ZUL 5126 ): The file does not exist"
waiting="veyra: the running workstation has not answered yet for $home/gone.ziz"

# The one box shown after the starts of this step (windows before them: $1), answered after $2
# seconds; fails at a second box (the second start's own is named Error too) or one that is
# not the workstation's error. The main window and that box alone are shown meanwhile.
error_boxes() { program_window_ids | grep -xF -f <(command xdotool search --onlyvisible --name '^Error$' 2>/dev/null); }
new_error_box() { error_boxes | grep -vxF -f <(echo "$1") | head -n 1 | grep .; }
# Sets $box to the id of a box not in $1 (from the look that found it: a second look can fall
# between two of the window manager's steps and find none).
found_box() { box=$(new_error_box "$1"); }
answer_one_box() {
  local box
  await_for 60 "no box was shown" found_box "$1"
  x11_ping "$box" 60 || fail "the box does not answer"
  # The user takes their time (a person's pace, on purpose a sleep): nothing else comes meanwhile.
  sleep "$2"
  import -window root "$out/box-$2s.png"
  [ "$(error_boxes | wc -l)" = 1 ] && [ "$(program_windows | wc -l)" = 2 ] || fail "a second box came within $2 s"
  focus_window "$box" || fail "the box did not take the keyboard"
  xdotool key Return
  await_gone "$box"
}

# check_start PID OUTPUT STATUS [WAITED]: the start PID ended with STATUS, telling the
# workstation's answer when STATUS is 1; that it waited on when WAITED is "waited", that it did
# not when it is empty (an answer near the time-out may come either way: "either").
check_start() {
  poll 60 eval "! kill -0 $1 2>/dev/null" || { import -window root "$out/start-box.png"; fail "a start still runs (a box of its own?)"; }
  wait "$1"
  local rc=$?
  cat "$2"
  [ "$rc" = "$3" ] || fail "the start ended with $rc, not $3"
  if [ "$3" = 1 ]; then
    grep -q "^$told" "$2" || fail "the second start did not say what the workstation answered"
  else
    ! grep -q "could not" "$2" || fail "the start that handed over a design was refused"
  fi
  if [ "${4:-}" = waited ]; then
    grep -q "^$waiting" "$2" || fail "the second start did not say that it waits on"
  elif [ -z "${4:-}" ]; then
    ! grep -q "^$waiting" "$2" || fail "the second start said it waits on where the answer came at once"
  fi
}

# The desktop entry's starts, one per file, all at once; their ids in $started.
launch_entry() {
  local file n=0
  started=()
  for file in "$@"; do
    "$program" "$file" >"$out/entry-$n.out" 2>&1 &
    started+=($!)
    n=$((n + 1))
  done
}

launch_program
declare -A told_wait=([0]="" [5]=either [11]=waited)
for pace in 0 5 11; do
  before=$(program_window_ids)
  "$program" "$home/gone.ziz" >"$out/second-$pace.out" 2>&1 &
  second=$!
  answer_one_box "$before" "$pace"
  check_start "$second" "$out/second-$pace.out" 1 "${told_wait[$pace]}"
  [ "$(program_windows | wc -l)" = 1 ] || fail "a box is still shown after the answer at $pace s"
  echo "answered after $pace s: one box, the second start ended with 1 and said why"
done

# The workstation running: both files handed over at once, the box left open 11 s.
before=$(program_window_ids)
launch_entry "$designs/kept.ziz" "$home/gone.ziz"
answer_one_box "$before" 11
check_start "${started[0]}" "$out/entry-0.out" 0
check_start "${started[1]}" "$out/entry-1.out" 1 waited
echo "the desktop entry's two files with the workstation running: one box"

# The workstation not running: one of the entry's starts becomes it. Its lock is gone first.
kill -TERM "$veyra_pid" && wait "$veyra_pid"
veyra_pid=
launch_entry "$designs/kept.ziz" "$home/gone.ziz"
answer_one_box "" 11
# The start that is the workstation runs on; the other ended as a second start does.
poll 60 eval '[ "$(for p in ${started[*]}; do kill -0 $p 2>/dev/null && echo $p; done | wc -l)" = 1 ]' ||
  fail "both entry starts still run"
for i in 0 1; do kill -0 "${started[$i]}" 2>/dev/null && veyra_pid=${started[$i]}; done
if [ "$veyra_pid" = "${started[0]}" ]; then
  check_start "${started[1]}" "$out/entry-1.out" 1 waited
else
  # The workstation itself could not open its own file and told it: the design came from the other.
  check_start "${started[0]}" "$out/entry-0.out" 0
fi
[ "$(program_windows | wc -l)" = 1 ] || fail "a box is still shown"
echo "the desktop entry's two files with no workstation running: one box"
