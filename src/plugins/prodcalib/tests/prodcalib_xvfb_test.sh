#!/usr/bin/env bash
# The production calibration window in the real program on a virtual X display, with a fresh
# home and no design, driven by xdotool as a user drives it: Functions > Production
# calibration; a right click in the tree's empty space, New customer, a name typed, Return; a
# right click on it, New production calibration, a name typed, Return: the calibration is in
# the database; the raster angle typed, Save; F4 and a new name; Export... with a bare name;
# Delete answered Yes. Each step against the rows (sqlite3, or psql on a server) and the
# window against its reference.
# Arguments: the program, the plug-in, the reference folder, a folder for screenshots and,
# for a run on a server, the scratch-postgres tool.
set -uo pipefail
program=$1 plugin=$2 references=$3 out=$4 scratch=${5:-}
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/"
if [ -n "$scratch" ]; then
  command -v psql >/dev/null || { echo "skipped: psql is not installed"; exit 77; }
  coproc PG { "$scratch"; }
  add_exit_step 'kill $PG_PID 2>/dev/null; wait $PG_PID 2>/dev/null'
  read -r -t 60 port connection <&"${PG[0]}" || fail "no scratch PostgreSQL server"
  export VEYRA_DB_CONNECTION="$connection"
  db() { psql -X -A -t -q -h 127.0.0.1 -p "$port" -U postgres -d veyra -c "$1"; }
else
  command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
  db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
fi
calibrations() {
  db "SELECT c.customer_name || '/' || p.name FROM prod_processes p JOIN customers c ON c.customer_id = p.customer_id \
      WHERE c.customer_name = 'Acme' ORDER BY p.name"
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; await_input_handled; }
# The window's own pixels as $1.png against its reference (UPDATE_REFERENCES=1 writes it).
window_shot() {
  await_still
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" || fail "no screenshot $1"
  if [ -n "${UPDATE_REFERENCES:-}" ]; then cp "$out/$1.png" "$references/$1.png"; return; fi
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 600 ] || fail "$1 differs from its reference ($out/$1.png)"
}
# A right click at ($1, $2) of the window, then the context menu's entry $3 (1 = the first).
context() {
  xdotool mousemove --window "$dialog" "$1" "$2" click 3; await_still
  for _ in $(seq 1 "$3"); do xdotool key Down; sleep 0.1; done
  xdotool key Return; await_still
}
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; await_input_handled; }
name_label() { xdotool key ctrl+a; xdotool type --delay 40 "$1"; xdotool key Return; await_input_handled; }

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
frame=
await_frame || fail "the main window was not shown"
menu_base=$(program_windows | wc -l)  # the new plug-ins' list stays open, out of sight
focus "$frame"
open_menu 111 c || fail "the Functions menu did not open"
dialog=$(window_named "^Production calibration$") || fail "Functions > Production calibration showed no window"
xdotool windowmove "$dialog" 0 0; xdotool windowsize "$dialog" 960 600; await_still
focus "$dialog"
window_shot opened

# A fresh database holds no customers: the tree is empty.
context 60 500 1
name_label "Acme"
[ -z "$(calibrations)" ] || fail "a customer alone was stored"
context 60 20 2
name_label "Cotton 80"
[ "$(calibrations)" = "Acme/Cotton 80" ] || fail "New production calibration stored $(calibrations)"
window_shot named
output() { db "SELECT CAST(output_use_parameter AS INTEGER) || '/' || output_width FROM prod_processes WHERE name = '$1'"; }

# The output page: the output area switched on and a width typed, then Save.
click 422 193
click 670 221
xdotool key ctrl+a; xdotool type --delay 40 "500"; xdotool key Tab; await_still
# The values given: what the database holds for calibration $1 once the Save has been handled.
holds_the_values() { [[ "$(output "$1")" =~ ^1/500(\.0)?$ ]]; }
click 911 542
poll 10 holds_the_values "Cotton 80" || fail "Save stored $(output "Cotton 80")"
window_shot saved

# F4 renames the selected calibration.
click 100 36
xdotool key F4; await_still
name_label "Silk"
[ "$(calibrations)" = "Acme/Silk" ] || fail "F4 left $(calibrations)"
holds_the_values "Silk" || fail "the rename lost the values: $(output "Silk")"

# Export... (the menu's third entry from its end) asks for an exchange file: a bare name
# typed is saved with the type's extension, and nothing else is asked.
rm -f "$out/silk" "$out/silk.xml"
shown=$(program_windows | wc -l)
xdotool mousemove --window "$dialog" 100 36 click 3; await_still
xdotool key Up Up Up Return; await_still
save=$(await_window "^Export calibrations$") || fail "Export... showed no file dialog"
xdotool windowfocus --sync "$save" 2>/dev/null; await_still
type_file_name "^Export calibrations$" "$out/silk"
await_still
[ -s "$out/silk.xml" ] || fail "Export... wrote no silk.xml: $(ls "$out")"
grep -q "Silk" "$out/silk.xml" || fail "the export holds no Silk"
[ "$(program_windows | wc -l)" = "$shown" ] || fail "the export showed a message"
focus "$dialog"

# Delete asks question 8; Yes removes the calibration.
click 100 36
before=$(program_window_ids)
xdotool key Delete
question=$(await_new_window "$before") || fail "Delete asked nothing"
await_still
import -window root "$out/question.png"
xdotool windowfocus --sync "$question" 2>/dev/null; xdotool key alt+y; await_still
[ -z "$(calibrations)" ] || fail "Yes left $(calibrations)"
window_shot deleted

# The raster page's list button opens the raster list of the program's output device.
context 60 20 2
name_label "Linen"
click 298 22
window_shot raster
click 677 200
list=$(window_named "Raster list") || fail "Raster list... showed no window"
eval "$(xdotool getwindowgeometry --shell "$list")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/raster-list.png"
xdotool windowfocus --sync "$list" 2>/dev/null; xdotool key Escape; await_still
focus "$dialog"
click 600 400  # the first click after the modal list only gives the window back its mouse

# A changed value and the window closed: question 14, Yes stores it.
hres() { db "SELECT hres FROM prod_processes WHERE name = '$1'"; }
click 677 141
xdotool key ctrl+a; xdotool type --delay 40 "12.5"; xdotool key Tab; await_still
window_shot changed
before=$(program_window_ids)
click 911 579
question=$(await_new_window "$before") || fail "closing with a change asked nothing"
await_still
import -window root "$out/question-14.png"
xdotool windowfocus --sync "$question" 2>/dev/null; xdotool key alt+y; await_still
[[ "$(hres "Linen")" =~ ^12\.5(0*)?$ ]] || fail "Yes to question 14 stored $(hres "Linen")"
kill "$veyra_pid" 2>/dev/null
echo "ok"
