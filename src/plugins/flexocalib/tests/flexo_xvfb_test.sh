#!/usr/bin/env bash
# The flexo calibration window in the real program on a virtual X display, driven by xdotool
# as a user drives it: Functions > Flexo calibration; a material added through the material
# dialog; a new curve for speed 8, circumference 640 and resolution 50; a sample's depth typed,
# Save; the engraving curve exported to a path typed into the file dialog; the close box hides
# the window without a question and the menu entry shows the same material and curve again.
# Each step against the rows (sqlite3), the file against its oracle (awk) and the window
# against its reference (UPDATE_REFERENCES=1 writes them).
# Arguments: the program, the plug-in, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 references=$3 out=$4
here=$(dirname "$0")
source "$here/../../../app/shell/tests/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/"
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
db() { sqlite3 -cmd ".timeout 10000" "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; await_input_handled; }
window_shot() {
  await_still
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" || fail "no screenshot $1"
  if [ -n "${UPDATE_REFERENCES:-}" ]; then cp "$out/$1.png" "$references/$1.png"; return; fi
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ] || fail "$1 differs from its reference ($out/$1.png)"
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; await_input_handled; }

start_fresh
menu_base=$(program_windows | wc -l)
focus "$frame"
open_menu 111 f || fail "the Functions menu did not open"
dialog=$(window_named "^Flexo calibration$") || fail "Functions > Flexo calibration showed no window"
xdotool windowmove "$dialog" 0 0; xdotool windowsize "$dialog" 1000 620; await_still
focus "$dialog"
window_shot opened
materials() { db "SELECT material_name || '/' || material_default_thickness FROM material_list ORDER BY material_name"; }

# A material added through the material dialog: its name typed, Return.
click "$dialog" 366 21
ask=$(await_window "^New material$") || fail "the add button showed no material dialog"
xdotool type --delay 40 "Cyrel 114"; xdotool key Return; await_still
[ "$(db "SELECT COUNT(*) FROM material_list WHERE material_name = 'Cyrel 114'")" = 1 ] ||
  fail "the material dialog stored $(materials)"

# A new curve: speed 8, circumference 640, resolution 50.
click "$dialog" 366 163
ask=$(await_window "^Curve parameters$") || fail "the new curve button showed no parameter dialog"
click "$ask" 179 21
xdotool key ctrl+a; xdotool type --delay 40 "8"; xdotool key Tab; await_still
click "$ask" 157 49
xdotool key ctrl+a; xdotool type --delay 40 "640"; xdotool key Tab; await_still
click "$ask" 178 75
xdotool key ctrl+a; xdotool type --delay 40 "50"; xdotool key Tab; await_still
click "$ask" 116 100
curves() {
  db "SELECT material_cutspeed || '/' || material_circumference || '/' || material_resx || '/' || material_max_depth
      FROM material_speed_list s JOIN material_list m ON m.material_id = s.material_id
      WHERE m.material_name = 'Cyrel 114'"
}
[ "$(curves)" = "8.0/640.0/50.0/0.75" ] || fail "the new curve stored $(curves)"
window_shot new-curve

# The first sample's depth typed, Save: the curve passes through it.
click "$dialog" 719 386
xdotool key ctrl+a; xdotool type --delay 40 "10"; xdotool key Return; await_still
before=$(program_window_ids)
click "$dialog" 483 597; await_still
# The stored values, one a line.
stored() {
  db "SELECT graph_values FROM material_graph_values g JOIN material_speed_list s
      ON s.material_curve_id = g.material_curve_id JOIN material_list m ON m.material_id = s.material_id
      WHERE m.material_name = 'Cyrel 114'" | tr ',' '\n' | sed '/^$/d'
}
[ "$(stored | sed -n 41p)" = 10 ] || fail "Save stored $(stored | sed -n 41p) at the first sample's power"
# One curve gives no interpolation relations: warning 77, answered.
message=$(await_new_window "$before") || fail "Save showed no warning about the relations of a single curve"
focus "$message"; xdotool key Return; await_still
window_shot saved

# The engraving curve exported: OK, a path typed into the file dialog.
click "$dialog" 939 597
export=$(window_named "^Export engraving curve$") || fail "Export curve showed no export dialog"
window_shot_of() { local keep=$dialog; dialog=$1; window_shot "$2"; dialog=$keep; }
window_shot_of "$export" export
click "$export" 204 366
chooser=
for _ in $(seq 1 50); do
  chooser=$(xdotool search --onlyvisible --name "^Export engraving curve$" 2>/dev/null | grep -v "^$export$" | tail -n 1)
  [ -n "$chooser" ] && break
  sleep 0.1
done
[ -n "$chooser" ] || { cp "$log" "$out/" 2>/dev/null; fail "OK showed no file dialog"; }
await_still
gpm="$home/cyrel-8.GPM"
xdotool key ctrl+a; xdotool type --delay 20 "$gpm"; xdotool key Return; await_still
[ -f "$gpm" ] || fail "no engraving curve was written to $gpm"
[ "$(wc -l <"$gpm")" = 4096 ] || fail "the curve file has $(wc -l <"$gpm") lines"
[ "$(head -n 1 "$gpm" | od -An -c | tr -s ' ' | tail -c 6)" = '\r \n' ] || fail "the lines do not end in CR LF"
# Line i is stored value i (4096 of them), at most 30000.
stored >"$out/stored.txt"
bad=$(awk 'NR == FNR {v[FNR] = $1; next} {sub(/\r$/, ""); e = v[FNR] > 30000 ? 30000 : v[FNR]; if ($0 != e "") bad++}
           END {print bad + 0}' "$out/stored.txt" "$gpm")
[ "$bad" = 0 ] || fail "$bad lines of the curve file differ from the stored curve"
xdotool search --onlyvisible --name "^Export engraving curve$" >/dev/null 2>&1 && fail "the export dialog stayed open"

# The close box hides the window without a question; the menu shows it again as it was.
close_window "$dialog" || fail "the close box could not be pressed"
await_no_window "^Flexo calibration$" "the close box left the window shown"
await_input_handled
[ "$(program_windows | wc -l)" = 1 ] || fail "closing asked something"
focus "$frame"
open_menu 111 f || fail "the Functions menu did not open again"
dialog=$(window_named "^Flexo calibration$") || fail "Functions > Flexo calibration did not show the window again"
[ "$(xdotool search --onlyvisible --name "^Flexo calibration$" | wc -l)" = 1 ] || fail "a second window was shown"
xdotool windowmove "$dialog" 0 0; xdotool windowsize "$dialog" 1000 620; sleep 0.8
window_shot reopened
kill "$veyra_pid" 2>/dev/null
echo "ok"
