#!/usr/bin/env bash
# The browser's commands in the real program on a virtual X display, with a fresh home and
# books filled by sqlite3: New "Test"; another book by a double click in the choice; the
# 251-colour book saved under a new name (question 19); a text book that exists imported
# (Yes replaces it); the XML export (xmllint reads it); a block double-clicked, renamed in
# the edit panel and applied; a block dragged onto the status bar's trash (confirmed: gone);
# Ctrl+A copied to the clipboard (35007 shows them); Delete in a read-only book does nothing;
# Ctrl+F "red" and F3; a neighbour command; sort order 2; the Lab values; rows and columns
# 4 x 6; the colour search (35010) over two books by ΔE to a
# reference colour dropped onto its colour field, its hits counted against an oracle; a 60-colour book printed at 4 x 5 on the
# RGB file printer (no scheduler): three TIFF pages.
# Screenshots go to the output folder.
# Arguments: the program, a folder for screenshots and logs.
set -uo pipefail
program=$1 out=$2
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
command -v xmllint >/dev/null || { echo "skipped: xmllint is not installed"; exit 77; }
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
# No scheduler: the file printers are the printers.
export CUPS_SERVER="$home/no-cups.sock"

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; cp "$log" "$out/" 2>/dev/null; exit 1; }
db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
start() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  answer_until frame_alone || fail "the main window was not shown"
  focus "$frame"
  await_still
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
  xdotool mousemove --window "$frame" "$x" 64 click 1; await_still
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; await_input_handled; }
typed() { xdotool key ctrl+a BackSpace; xdotool type --delay 40 "$1"; await_input_handled; }
title_of() { xdotool getwindowname "$1"; }
snap() {
  await_still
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
xdotool key alt+o; await_still
browser=$(window_named "^Colour book - Colours  ") || fail "the browser of Colours did not open"
xdotool windowmove "$browser" 40 120; xdotool windowsize "$browser" 460 420; await_still
focus "$browser"

# New "Test": the book is made and shown in this window.
xdotool key alt+f n
await_window "^Name$" >/dev/null || fail "New asked no name"
typed "Test"; xdotool key Return; await_still
[ "$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Test'")" = "1" ] || fail "New made no book Test"
[ "$(title_of "$browser")" = "Colour book - Test  (Colours: 0 )" ] || fail "the browser shows $(title_of "$browser")"

# Another book: a double click on Colours in the choice.
focus "$browser"
xdotool key alt+f o; await_still
choice=$(window_named "^Choose a colour book$") || fail "the book choice did not open"
focus "$choice"
snap "$choice" choice
row=$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_type = 0 AND colorset_id < (SELECT colorset_id FROM colorsets WHERE colorset_name = 'Colours')")
xdotool mousemove --window "$choice" 60 $((18 + row * 14)) click --repeat 2 --delay 80 1; await_still
[ "$(title_of "$browser")" = "Colour book - Colours  (Colours: 251 )" ] || fail "the double click showed $(title_of "$browser")"

# Save as "Colours 2": 251 colours ask question 19 (Yes).
focus "$browser"
xdotool key alt+f a
await_window "^Name$" >/dev/null || fail "Save as asked no name"
typed "Colours 2"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still
[ "$(count_of "Colours 2")" = "251" ] || fail "Save as stored $(count_of "Colours 2") colours"
[ "$(title_of "$browser")" = "Colour book - Colours 2  (Colours: 251 )" ] || fail "Save as shows $(title_of "$browser")"

# Import Other.txt: Other exists; question 19 Yes, the conflict Yes replaces it.
focus "$browser"
xdotool key alt+f i; await_still
chooser=$(window_named "^Import colour books$") || fail "no file dialog for the import"
focus "$chooser"
xdotool type --delay 20 "$other"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still   # question 19
key_to "^Question$" alt+y; await_still     # the book exists: replace it
[ "$(count_of Other)" = "4" ] || fail "the import left $(count_of Other) colours in Other"
[ "$(title_of "$browser")" = "Colour book - Other  (Colours: 4 )" ] || fail "the import shows $(title_of "$browser")"

# Export as XML.
focus "$browser"
xdotool key alt+f e; await_still
chooser=$(window_named "^Export colour books$") || fail "no file dialog for the export"
focus "$chooser"
xdotool type --delay 20 "$home/other.xml"; xdotool key Return; await_still
key_to "^Question$" alt+y; await_still     # question 19
xmllint --noout "$home/other.xml" || fail "xmllint does not read the export"
grep -q "New3" "$home/other.xml" || fail "the export lacks the book's colours"

# A book by its row in the choice (books in the order the database keeps them).
choose_book() {
  focus "$browser"
  xdotool key alt+f o; await_still
  choice=$(window_named "^Choose a colour book$") || fail "the book choice did not open"
  focus "$choice"
  row=$(db "SELECT COUNT(*) FROM colorsets WHERE colorset_type = 0 AND colorset_id < (SELECT colorset_id FROM colorsets WHERE colorset_name = '$1')")
  xdotool mousemove --window "$choice" 60 $((18 + row * 14)) click --repeat 2 --delay 80 1; await_still
  [[ "$(title_of "$browser")" == "Colour book - $1  "* ]] || fail "the choice showed $(title_of "$browser")"
}
# The block at row $1, column $2 of a 5 x 5 page of the browser.
block_at() { echo "$((50 + $2 * 89)) $((70 + $1 * 68))"; }

# An imported book is read-only: a block of the copy double-clicked opens the edit panel;
# renamed and applied.
choose_book "Colours 2"
focus "$browser"
read -r bx by <<<"$(block_at 0 0)"
xdotool mousemove --window "$browser" "$bx" "$by" click 1; await_still
xdotool click --repeat 2 --delay 60 1; await_still
panel=$(window_named "^Edit colour$") || fail "the double click opened no edit panel"
xdotool windowmove "$panel" 520 120; await_still
focus "$panel"
xdotool key alt+n; typed "Renamed"; xdotool key alt+p; await_still
[ "$(db "SELECT COUNT(*) FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id WHERE s.colorset_name = 'Colours 2' AND c.color_name = 'Renamed'")" = "1" ] ||
  fail "Apply stored no colour Renamed"
import -window root "$out/edit-panel.png"
focus "$panel"; xdotool key Escape; await_still

# C2 dragged onto the status bar's trash; the confirmation answered OK: gone.
focus "$browser"
read -r bx by <<<"$(block_at 1 0)"
eval "$(xdotool getwindowgeometry --shell "$browser")"
sx=$((X + bx)) sy=$((Y + by))
eval "$(xdotool getwindowgeometry --shell "$frame")"
tx=$((X + WIDTH - 33)) ty=$((Y + HEIGHT - 11))
xdotool mousemove "$sx" "$sy" mousedown 1; sleep 0.3
for k in $(seq 1 12); do xdotool mousemove $((sx + (tx - sx) * k / 12)) $((sy + (ty - sy) * k / 12)); sleep 0.1; done
before=$(program_window_ids)
sleep 0.5; xdotool mouseup 1
question=$(await_new_window "$before") && focus_window "$question" || fail "the drop on the trash asked nothing"
await_still
import -window root "$out/trash-question.png"
xdotool key Return; await_still
[ "$(db "SELECT COUNT(*) FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id WHERE s.colorset_name = 'Colours 2' AND c.color_name = 'C2'")" = "0" ] ||
  fail "the trash left C2 in the book"
[ "$(count_of "Colours 2")" = "250" ] || fail "the trash took $((251 - $(count_of "Colours 2"))) colours"

# Ctrl+A and copy: the clipboard shows them all.
focus "$browser"
xdotool key ctrl+a; await_still
xdotool key alt+e c; await_still
focus "$frame"
button 35007
clip=$(window_named "^Clipboard  ") || fail "the colour clipboard did not show"
[ "$(title_of "$clip")" = "Clipboard  (Colours: 250 )" ] || fail "the clipboard shows $(title_of "$clip")"
focus "$clip"; xdotool key Escape; await_still

# Delete in a read-only book does nothing.
choose_book Locked
read -r bx by <<<"$(block_at 0 0)"
xdotool mousemove --window "$browser" "$bx" "$by" click 1; await_still
shown=$(windows | wc -l)
xdotool key Delete; await_still
[ "$(windows | wc -l)" = "$shown" ] || fail "Delete in a read-only book asked something"
[ "$(count_of Locked)" = "3" ] || fail "Delete removed colours of a read-only book"

# Find "red": Dark Red; F3: the next one; a neighbour; the Lab values; sort order 2.
choose_book "Colours 2"
focus "$browser"
xdotool key ctrl+f; await_still
find=$(window_named "^Find a colour$") || fail "Ctrl+F opened no find dialog"
focus "$find"
xdotool type --delay 40 "red"; xdotool key Return; await_still
snap "$browser" find-red
focus "$browser"
xdotool key F3; await_still
snap "$browser" find-again
xdotool key alt+g l; await_still
snap "$browser" neighbour
xdotool key alt+v l; await_still
snap "$browser" lab-values
xdotool key alt+s l; await_still
snap "$browser" sort-order-2

# Rows and columns 4 x 6, Apply.
focus "$browser"
xdotool key alt+v r; await_still
rows=$(window_named "^Rows and columns$") || fail "no rows-and-columns dialog"
focus "$rows"
snap "$rows" rows-columns
xdotool key ctrl+a; xdotool type "4"; xdotool key Tab ctrl+a; xdotool type "6"; await_still
xdotool key alt+a; await_still
[ "$(db "SELECT colorset_rows || 'x' || colorset_cols FROM colorsets WHERE colorset_name = 'Colours 2'")" = "4x6" ] ||
  fail "rows and columns stored $(db "SELECT colorset_rows, colorset_cols FROM colorsets WHERE colorset_name = 'Colours 2'")"
focus "$rows"; xdotool key Escape; await_still
snap "$browser" rows-4-columns-6

# The colour search, its reference colour dropped from a book of one red colour.
echo "Reference_red 35.0 19.0 4.0" | fill_book Reference 0
choose_book Reference
focus "$frame"
button 35010
search=$(window_named "^Colour search$") || fail "35010 opened no colour search"
xdotool windowmove "$search" 600 60; await_still
focus "$search"
snap "$search" search
# Colours and Colours 2 (rows 0 and 3), ΔE below 40 from the reference colour.
xdotool mousemove --window "$search" 60 38 click 1; await_still
xdotool keydown ctrl mousemove --window "$search" 60 80 click 1 keyup ctrl; sleep 0.3
xdotool mousemove --window "$search" 197 296 click 1; await_still
xdotool key Down Return; await_still
xdotool mousemove --window "$search" 197 324 click --repeat 3 1; await_still
xdotool key ctrl+a; xdotool type "40"; xdotool key Tab; await_still
# The red block dragged from the browser onto the reference colour field.
focus "$browser"
read -r bx by <<<"$(block_at 0 0)"
eval "$(xdotool getwindowgeometry --shell "$browser")"
sx=$((X + bx)) sy=$((Y + by))
eval "$(xdotool getwindowgeometry --shell "$search")"
tx=$((X + 170)) ty=$((Y + 360))
xdotool mousemove "$sx" "$sy" mousedown 1; sleep 0.3
xdotool mousemove $((sx + 6)) $((sy + 6)); sleep 0.2
for k in $(seq 1 16); do xdotool mousemove $((sx + (tx - sx) * k / 16)) $((sy + (ty - sy) * k / 16)); sleep 0.15; done
xdotool mousemove $((tx + 2)) $((ty + 1)); sleep 0.3; xdotool mousemove "$tx" "$ty"; await_still
xdotool mouseup 1; await_still
snap "$search" search-set
# The field shows the red it took.
read -r fr fg fb <<<"$(convert "$out/search-set.png" -format '%[fx:int(255*p{170,360}.r)] %[fx:int(255*p{170,360}.g)] %[fx:int(255*p{170,360}.b)]' info:)"
[ "$fr" -gt 150 ] && [ "$fg" -lt 90 ] && [ "$fb" -lt 90 ] || fail "the reference colour field shows $fr $fg $fb, not the dropped red"
focus "$search"
xdotool key alt+s; await_still
# The oracle: CIE 1976 differences of the two books' colours to the red (D65, 10 degrees).
expected=$(db "SELECT c.color_x, c.color_y, c.color_z FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id WHERE s.colorset_name IN ('Colours', 'Colours 2')" |
  python3 -c '
import sys
def f(t): return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
def lab(x, y, z):
    fx, fy, fz = f(x / 94.811), f(y / 100.0), f(z / 107.304)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)
ref = lab(35.0, 19.0, 4.0)
hits = near = 0
for line in sys.stdin:
    x, y, z = (float(v) for v in line.split("|"))
    d = sum((a - b) ** 2 for a, b in zip(lab(x, y, z), ref)) ** 0.5
    hits += d < 40
    near += abs(d - 40) < 0.01
print(hits if not near else "near")')
[ "$expected" != near ] && [ "$expected" -gt 0 ] || fail "the oracle has no clear hits: $expected"
result=$(window_named "^Colours found  ") || fail "the search showed no result window"
xdotool windowmove "$result" 520 120; await_still
snap "$result" search-result
[ "$(title_of "$result")" = "Colours found  (Colours: $expected )" ] ||
  fail "the result window shows $(title_of "$result"), the oracle $expected hits"
focus "$result"; xdotool key Escape; await_still

# Print 60 colours at 4 columns and 5 rows on the RGB file printer: three pages.
for i in $(seq 1 60); do echo "Q$i $((5 + i % 40)) $((8 + i % 50)) $((10 + i % 30))"; done | fill_book Print60 0
db "UPDATE colorsets SET colorset_rows = 5, colorset_cols = 4 WHERE colorset_name = 'Print60'"
choose_book Print60
focus "$browser"
xdotool key alt+f p; await_still
printing=$(window_named "^Print colours$") || fail "32775 opened no print dialog"
focus "$printing"
snap "$printing" print-dialog
prints="$XDG_DATA_HOME/Weftorane/Pattern"
rm -f "$prints"/*.tif
xdotool key alt+p
for _ in $(seq 1 150); do [ "$(ls "$prints"/*.tif 2>/dev/null | wc -l)" -ge 3 ] && break; sleep 0.2; done
await_still
pages=$(ls "$prints"/*.tif 2>/dev/null | wc -l)
[ "$pages" -eq 3 ] || fail "$pages pages printed, not 3: $(ls "$prints" 2>&1)"
for page in "$prints"/*.tif; do tiffinfo "$page" >/dev/null 2>&1 || fail "$page is no TIFF"; done
convert "$(ls "$prints"/*.tif | head -n 1)" -resize 600x600 "$out/print-page-1.png" 2>/dev/null
focus "$printing"; xdotool key Escape; await_still

echo "browser commands: passed"
quit
