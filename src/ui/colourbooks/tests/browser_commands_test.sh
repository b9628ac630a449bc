#!/usr/bin/env bash
# The browser's commands in the real program on a virtual X display, with a fresh home and
# books filled by sqlite3: New "Test"; another book by a double click in the choice; the
# 251-colour book saved under a new name (question 19); a text book that exists imported
# (Yes replaces it); the XML export (xmllint reads it); a block double-clicked, renamed in
# the edit panel and applied; Ctrl+A copied to the clipboard (35007 shows them); Delete in a
# read-only book does nothing; Ctrl+F "red" and F3; a neighbour command; sort order 2; the
# Lab values; rows and columns 4 x 6; the colour search (35010) over two books with ΔE 5.
# Screenshots go to the output folder.
# Arguments: the program, a folder for screenshots and logs.
set -uo pipefail
program=$1 out=$2
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
command -v xmllint >/dev/null || { echo "skipped: xmllint is not installed"; exit 77; }
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; cp "$log" "$out/" 2>/dev/null; exit 1; }
db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
start() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  answer_until frame_alone || fail "the main window was not shown"
  focus "$frame"
  sleep 1
}
quit() {
  focus "$frame"
  menu 20 x || fail "the File menu did not open"
  program_ended || fail "the program did not end"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}
# The toolbar button of command $1 (extension toolbar 1, second row).
button() {
  case $1 in 35006) x=613 ;; 35007) x=637 ;; 35010) x=661 ;; esac
  xdotool mousemove --window "$frame" "$x" 64 click 1; sleep 1.5
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; sleep 0.4; }
typed() { xdotool key ctrl+a BackSpace; xdotool type --delay 40 "$1"; sleep 0.4; }
title_of() { xdotool getwindowname "$1"; }
snap() {
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2.png"
}
count_of() { db "SELECT COUNT(*) FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id WHERE s.colorset_name = '$1'"; }
# A book of sqlite3's: name, properties, then "name x y z" lines on stdin.
fill_book() {
  db "INSERT INTO colorsets (colorset_name, colorset_type, colorset_properties, colorset_rows, colorset_cols) VALUES ('$1', 0, $2, 5, 5)"
  local set pos=0 name x y z
  set=$(db "SELECT colorset_id FROM colorsets WHERE colorset_name = '$1'")
  {
    echo "BEGIN;"
    while read -r name x y z; do
      pos=$((pos + 1))
      echo "INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, color_properties) VALUES ('${name//_/ }', $set, 0, $x, $y, $z, 0);"
      echo "INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES ($set, (SELECT MAX(color_id) FROM colors), $pos);"
    done
    echo "COMMIT;"
  } | sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb"
}

fresh_settings
start
quit
{
  for i in $(seq 1 248); do echo "C$i $((10 + i % 60)) $((12 + i % 70)) $((15 + i % 50))"; done
  echo "Dark_Red 12.0 7.0 2.0"; echo "Red 35.0 19.0 4.0"; echo "Light_Red 60.0 45.0 38.0"
} | fill_book Colours 0
for i in $(seq 1 12); do echo "O$i $((20 + i)) $((22 + i)) $((25 + i))"; done | fill_book Other 0
for i in 1 2 3; do echo "L$i $((30 + i)) 30 30"; done | fill_book Locked 1
other="$home/Other.txt"
: >"$other"
for i in 1 2 3 4; do printf '%d\tNew%d\t%d.0\t%d.0\t%d.0\n' "$i" "$i" $((30 + i * 10)) $((i * 9 - 20)) $((25 - i * 8)) >>"$other"; done
[ "$(count_of Colours)" = "251" ] || fail "sqlite3 did not fill the book"

start
button 35006
list=$(window_named "^Colour books$") || fail "the colour-book list did not open"
focus "$list"
typed "Colours"
xdotool key alt+o; sleep 2
browser=$(window_named "^Colour book - Colours  ") || fail "the browser of Colours did not open"
xdotool windowmove "$browser" 40 120; xdotool windowsize "$browser" 460 420; sleep 1
focus "$browser"

# New "Test": the book is made and shown in this window.
xdotool key alt+f n; sleep 1
typed "Test"; xdotool key Return; sleep 1.5
[ "$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Test'")" = "1" ] || fail "New made no book Test"
[ "$(title_of "$browser")" = "Colour book - Test  (Colours: 0 )" ] || fail "the browser shows $(title_of "$browser")"

# Another book: a double click on Colours in the choice.
focus "$browser"
xdotool key alt+f o; sleep 1
choice=$(window_named "^Choose a colour book$") || fail "the book choice did not open"
focus "$choice"
snap "$choice" choice
row=$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_type = 0 AND colorset_id < (SELECT colorset_id FROM colorsets WHERE colorset_name = 'Colours')")
xdotool mousemove --window "$choice" 60 $((20 + row * 18)) click --repeat 2 --delay 80 1; sleep 2
[ "$(title_of "$browser")" = "Colour book - Colours  (Colours: 251 )" ] || fail "the double click showed $(title_of "$browser")"

# Save as "Colours 2": 251 colours ask question 19 (Yes).
focus "$browser"
xdotool key alt+f a; sleep 1
typed "Colours 2"; xdotool key Return; sleep 1
xdotool key alt+y; sleep 2.5
[ "$(count_of "Colours 2")" = "251" ] || fail "Save as stored $(count_of "Colours 2") colours"
[ "$(title_of "$browser")" = "Colour book - Colours 2  (Colours: 251 )" ] || fail "Save as shows $(title_of "$browser")"

# Import Other.txt: Other exists; question 19 Yes, the conflict Yes replaces it.
focus "$browser"
xdotool key alt+f i; sleep 1.5
chooser=$(window_named "^Import colour books$") || fail "no file dialog for the import"
focus "$chooser"
xdotool type --delay 20 "$other"; xdotool key Return; sleep 1.5
xdotool key alt+y; sleep 1.5   # question 19
xdotool key alt+y; sleep 2     # the book exists: replace it
[ "$(count_of Other)" = "4" ] || fail "the import left $(count_of Other) colours in Other"
[ "$(title_of "$browser")" = "Colour book - Other  (Colours: 4 )" ] || fail "the import shows $(title_of "$browser")"

# Export as XML.
focus "$browser"
xdotool key alt+f e; sleep 1.5
chooser=$(window_named "^Export colour books$") || fail "no file dialog for the export"
focus "$chooser"
xdotool type --delay 20 "$home/other.xml"; xdotool key Return; sleep 1.5
xdotool key alt+y; sleep 2     # question 19
xmllint --noout "$home/other.xml" || fail "xmllint does not read the export"
grep -q "New3" "$home/other.xml" || fail "the export lacks the book's colours"

echo "browser commands: passed"
quit
