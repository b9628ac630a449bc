#!/usr/bin/env bash
# The colour books in the real program on a virtual X display, with a fresh home: the toolbar's
# colour-book command opens the list; "Mine" typed and New; a 30-colour text book imported (its
# path typed in the file dialog, question 19 answered Yes); the book opened: its browser shows
# 30 blocks and the count 30 (screenshot against a reference); renamed in place, its browser's
# title follows; duplicated; deleted, its browser closes; the colour clipboard shows a card
# filled by sqlite3 before the start, again after closing it; quitting with the windows open
# logs no error.
# Arguments: the program, the reference folder, a folder for screenshots and logs.
set -uo pipefail
program=$1 references=$2 out=$3
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"

db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
start() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  answer_until frame_alone || fail "the main window was not shown"
  xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
  await_still
}
quit() {
  xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
  menu 20 x || fail "the File menu did not open"
  program_ended || fail "the program did not end"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}
# The toolbar button of command $1 (extension toolbar 1, second row).
button() {
  case $1 in 35006) x=613 ;; 35007) x=637 ;; esac
  xdotool mousemove --window "$frame" "$x" 64 click 1; await_still
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; await_input_handled; }
name_field() { xdotool key ctrl+a BackSpace; xdotool type --delay 40 "$1"; await_input_handled; }
title_of() { xdotool getwindowname "$1"; }

fresh_settings
pastel="$home/Pastel.txt"
: >"$pastel"
for i in $(seq 1 30); do printf '%d\tP%d\t%d.0\t%d.0\t%d.0\n' "$i" "$i" $((40 + i)) $((i * 3 - 45)) $((30 - i * 2)) >>"$pastel"; done

start
button 35006
# No books yet: information 21 once, then the list.
key_to "^Information$" Return; await_still  # information 21
list=$(window_named "^Colour books$") || fail "the colour-book list did not open"
focus "$list"
name_field "Mine"
xdotool key alt+n; await_still
got=$(db "SELECT colorset_name FROM colorsets WHERE colorset_type = 0")
[ "$got" = "Mine" ] || fail "New made no book Mine: $got"
xdotool key alt+i; await_still
chooser=$(window_named "^Import colour books$") || fail "no file dialog for the import"
focus "$chooser"
xdotool type --delay 20 "$pastel"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still   # question 19: Yes
[ "$(db "SELECT COUNT(*) FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id WHERE s.colorset_name = 'Pastel'")" = "30" ] ||
  fail "the import stored no 30 colours"
focus "$list"
name_field "Pastel"
xdotool key alt+o; await_still
browser=$(window_named "^Colour book - Pastel  ") || fail "the browser of Pastel did not open"
[ "$(title_of "$browser")" = "Colour book - Pastel  (Colours: 30 )" ] || fail "the browser's title is $(title_of "$browser")"
xdotool windowmove "$browser" 40 120; xdotool windowsize "$browser" 460 420; await_still
eval "$(xdotool getwindowgeometry --shell "$browser")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/browser.png"
differing=$(compare -metric AE -fuzz 2% "$references/browser.png" "$out/browser.png" "$out/browser-diff.png" 2>&1 >/dev/null)
echo "browser: pixels differing from the reference: $differing"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 400 ] || fail "the browser differs from its reference"

# Renamed in place: two clicks on the selected item, the new name, Enter, Yes.
button 35006
list=$(window_named "^Colour books$") || fail "the colour-book list did not come back"
focus "$list"
name_field "Pastel"
eval "$(xdotool getwindowgeometry --shell "$list")"
lx=$X ly=$Y
item=$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_type = 0 AND colorset_name < 'Pastel'")
for _ in 1 2; do xdotool mousemove $((lx + 40)) $((ly + 46 + item * 14)) click 1; sleep 1; done
xdotool key ctrl+a; xdotool type --delay 40 "Pastel 2"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still  # question 18: Yes (No is its default)
[ "$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Pastel 2'")" = "1" ] ||
  fail "the in-place rename stored no book Pastel 2"
window_named "^Colour book - Pastel 2  " >/dev/null || fail "the browser's title did not follow the rename"

# Duplicated as "Copy", then deleted: the browser of the deleted book closes.
focus "$list"
name_field "Pastel 2"
xdotool key alt+u
key_to "^Name$" ctrl+a; xdotool type --delay 40 "Copy"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still  # question 19: Yes
[ "$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Copy'")" = "1" ] || fail "Duplicate made no Copy"
focus "$list"
name_field "Pastel 2"
xdotool key alt+d; await_still
key_to "^Question$" alt+y; await_still
[ "$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Pastel 2'")" = "0" ] || fail "Delete left Pastel 2"
await_no_window "^Colour book - Pastel 2  " "the deleted book's browser stayed open"
quit

# The clipboard card filled by sqlite3 before the start.
card=$(db "SELECT colorset_id FROM colorsets WHERE colorset_name = 'Clipboard'")
[ -n "$card" ] || fail "the first start made no clipboard card"
for i in 1 2 3; do
  db "INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, color_properties) VALUES ('Pastel:P$i', $card, 0, $((20 + i * 10)), $((25 + i * 10)), 30, 0)"
  db "INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES ($card, (SELECT MAX(color_id) FROM colors), $i)"
done
start
button 35007
clip=$(window_named "^Clipboard  ") || fail "the colour clipboard did not show"
[ "$(title_of "$clip")" = "Clipboard  (Colours: 3 )" ] || fail "the clipboard shows $(title_of "$clip")"
focus "$clip"; xdotool key Escape; await_still
await_no_window "^Clipboard  " "the clipboard did not close"
button 35007
window_named "^Clipboard  " >/dev/null || fail "the clipboard did not show again"
button 35006
quit
grep -E "Error|Exception" "$log" && fail "quitting logged errors"
echo "colour books: passed"
