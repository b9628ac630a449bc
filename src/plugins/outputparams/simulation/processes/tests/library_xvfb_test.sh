#!/usr/bin/env bash
# The simulation process library in the real program on a virtual X display, driven by xdotool
# as a user drives it: a design opened, Functions > Colour information docks its window, screen
# 2's simulation parameters open from the package menu. In the process tree: a right click in
# its empty space, New customer, a name typed; New process under it, a name typed (the window's
# values are stored); Save; a second customer with a process; Copy and Paste into the first
# customer ("_Copy"); the copy dragged onto the second customer; Delete answered Yes; Export
# all into a file; Import of that file answered No with a new name for its first process and
# Yes for the others. Each step against the rows (sqlite3) and the window against its
# reference. Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or sqlite3.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots, the folder of the reference screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4 pictures=$5
source "$(dirname "$0")/../../../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert import sqlite3
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  cp "$log" "$out/program.log" 2>/dev/null
  exit 1
}
db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
rows() {
  db "SELECT c.customer_name || '/' || s.name FROM sim_processes s JOIN customers c ON c.customer_id = s.customer_id \
      ORDER BY c.customer_name, s.name" | tr '\n' ' ' | sed 's/ $//'
}
expect_rows() {
  local now
  for _ in $(seq 1 20); do
    now=$(rows)
    [ "$now" = "$1" ] && return 0
    sleep 0.2
  done
  fail "$2: the stored processes are \"$now\", not \"$1\""
}

start_program_on "$home/a.ziz"
open_colour_information
settle
# Screen 2 of the first package, then its simulation parameters from the package menu.
xdotool mousemove 815 258 click 1
await_still
xdotool mousemove 680 115 click 3
await_still
xdotool key Up Return
win=$(window_named "^Simulation parameters") || fail "no simulation parameter window"
await_still
xdotool windowmove --sync "$win" 262 150 2>/dev/null
await_still

# The window against its reference (VEYRA_WRITE_REFERENCES=1 writes them anew, for review).
shot() {
  await_still
  import -window "$win" "$out/$1.png" || fail "no screenshot of the window"
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then mkdir -p "$pictures"; cp "$out/$1.png" "$pictures/$1.png"; return; fi
  d=$(compare -metric AE -fuzz 2% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$d pixels of the window differ from $1.png (see $out/$1.png)"
}
at() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.2; }
# The process tree's menu at ($1, $2) of the window, then its entry by mnemonic $3.
menu() { at "$1" "$2"; xdotool click 3; await_input_handled; xdotool key "$3"; await_still; }
# The open label editor: its text replaced by $1, then Return.
name_label() { xdotool key ctrl+a type --delay 40 "$1"; xdotool key Return; await_still; }
# The answer of the question window that is open: the key $1 (alt+y, alt+n).
answer() {
  local q
  q=$(await_window "$1") || fail "no window \"$1\""
  xdotool windowfocus --sync "$q" 2>/dev/null
  await_still
  xdotool key "$2"; await_still
}
# The tree's rows, 18 pixels high, from y 41 of the window.
row() { echo $((41 + 18 * $1)); }
tx=620
shot library_opened

# A fresh database holds no customers. New customer in the empty space, named Weavers.
menu $tx 380 u
name_label Weavers
expect_rows "" "a customer alone"
# New process under it, named: the window's values are stored under the name.
menu $tx "$(row 0)" p
name_label Satin
expect_rows "Weavers/Satin" "New process"
# The second spot size, then Save.
at 115 77; xdotool click 1; await_input_handled; xdotool key Home Down Return; await_still
at 37 441; xdotool click 1; await_still
[ "$(db "SELECT spot_size FROM sim_processes WHERE name = 'Satin'")" = 2 ] || fail "Save stored no spot size 2"
shot library_saved

# A second customer with a process; it sorts first.
menu $tx 380 u
name_label Prints
menu $tx "$(row 0)" p
name_label Linen
expect_rows "Prints/Linen Weavers/Satin" "the second customer's process"
shot library_two_customers
# Copy Satin, Paste into Weavers: Satin_Copy.
menu $tx "$(row 3)" c
menu $tx "$(row 2)" a
expect_rows "Prints/Linen Weavers/Satin Weavers/Satin_Copy" "Paste"
# Satin_Copy dragged onto Prints moves it there.
at $tx "$(row 4)"; xdotool click 1; await_still
xdotool mousedown 1 sleep 0.3
for y in $(seq "$(row 4)" -6 "$(row 0)"); do at $tx "$y"; done
await_still
xdotool mouseup 1; await_still
expect_rows "Prints/Linen Prints/Satin_Copy Weavers/Satin" "the drag onto Prints"
shot library_moved
# Delete on Linen, question 36 answered Yes.
at $tx "$(row 1)"; xdotool click 1; await_input_handled; xdotool key Delete; await_still
answer "^Question$" alt+y
expect_rows "Prints/Satin_Copy Weavers/Satin" "Delete"
shot library_deleted

# Export all into all.xml.
menu $tx 380 l
await_window "^Export simulation processes$" >/dev/null || fail "Export all showed no file dialog"
await_still
xdotool type --delay 20 "$home/all.xml"; xdotool key Return; await_still
[ -s "$home/all.xml" ] || fail "Export all wrote no file"
grep -q "Satin_Copy" "$home/all.xml" || fail "the export holds no Satin_Copy"
[ "$(db "SELECT COUNT(*) FROM customers")" = 2 ] || fail "the export changed the customers"
# Import of it (its customers in the order they were made): No for Weavers/Satin with the name
# "Satin 2", Yes for Prints/Satin_Copy.
menu $tx 380 i
await_window "^Import simulation processes$" >/dev/null || fail "Import showed no file dialog"
await_still
xdotool type --delay 20 "$home/all.xml"; xdotool key Return; await_still
answer "^Question$" alt+n
name=$(await_window "^Name$") || fail "No gave no name dialog"
xdotool windowfocus --sync "$name" 2>/dev/null
xdotool type --delay 40 "Satin 2"; xdotool key Return; await_still
answer "^Question$" alt+y
expect_rows "Prints/Satin_Copy Weavers/Satin Weavers/Satin 2" "the import"
shot library_imported
kill "$veyra_pid" 2>/dev/null
echo "the process library: customers and processes made, saved, copied, moved, deleted, exported and imported"
