#!/usr/bin/env bash
# The drop command in the real program on a virtual X display, driven by xdotool as a user
# drives it: a design with a side drop of 0 is opened at zoom 100%; Drop from its menu entry,
# Head drop, 15 mm, Apply, each by the mouse: the view equals the fold of the design with that drop
# (the oracle's shot, `compare -metric AE`, no fuzz); Ctrl+Z brings back the view before,
# Ctrl+Y the one after; again with Side drop, 20 mm. Then the preview is switched on and off
# and the dialog cancelled: the program still undoes. Job size from its menu entry (its dialog
# against its reference picture), Variable and a width by the mouse, Apply: it is one step of
# the undo list (the view stays; the next Ctrl+Z undoes the drop), and redone. The program
# ends cleanly by File > Exit.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, the drop and job size plug-ins, a
# folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 plugin=$4 jobsize=$5 out=$6
jobsize_reference="$(dirname "$0")/../../jobsize/tests/jobsize_dialog_reference.png"
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
cp "$plugin" "$jobsize" "$VEYRA_PLUGIN_DIR/"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
width=60 height=50  # at 2 pixels per millimetre
"$maker" "$home/a.ziz" "$width" "$height" 0 side || { echo "the design could not be made"; exit 1; }

# The whole screen with its dialogs as $1.png, to look at: on this display `xwd -root` shows
# the dialogs' windows black (any Qt dialog's), ImageMagick's `import` shows them.
grab_dialog() { import -window root "$out/$1.png" 2>/dev/null || fail "no screenshot $1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# Waits until the view equals the fold of the design with drop $2 (pixels) of kind $3 at
# zoom 1; the screenshot is $1.
expect_fold() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.3
    grab "$1"
    "$oracle" shot "$out/table.png" "$out/$1-view.png" "$2" "$3" 1 "?" "?" "$out/$1-oracle.png" >/dev/null 2>&1 ||
      fail "no oracle for $1"
    d=$(differing "$out/$1-oracle.png" "$out/$1-view.png")
    [ "$d" = 0 ] && break
  done
  echo "$1: pixels differing from the fold with $3 drop $2: $d"
  [ "$d" = 0 ] || fail "$1 does not show the design with $3 drop $2 ($out/$1-view.png)"
}
# Waits until the view equals the view of screenshot $2; the screenshot is $1.
expect_same() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.3
    grab "$1"
    d=$(differing "$out/$1-view.png" "$out/$2-view.png")
    [ "$d" = 0 ] && break
  done
  echo "$1: pixels differing from $2: $d"
  [ "$d" = 0 ] || fail "$1 does not show the view of $2 ($out/$1-view.png)"
}
# Key $1 in the design window: a click on its title takes the keyboard from the zoom field.
keys() {
  xdotool windowfocus --sync "$frame"
  xdotool mousemove $((vx + 60)) $((vy - 30)) click 1 && await_still
  xdotool mousemove 1000 620 key "$1"
}
# The dialog $2 from the menu entry of the Repeat menu with the mnemonic $1 (Alt+R, $1); its
# id in $dialog.
open_repeat_entry() {
  xdotool windowfocus --sync "$frame"
  xdotool key alt+r && await_input_handled && xdotool key "$1"
  dialog=$(await_window "^$2$") || fail "the $2 dialog was not shown"
  xdotool windowfocus --sync "$dialog" && await_still
}
# The Drop dialog, which stays open after Apply, at the screen's right edge: the design window
# covers the whole work area, and the folds are compared in the part of its view left of the
# dialog ($dialog_x). With $1 the dialog goes to that x instead.
dialog_x=$((1024 - 278))
open_drop() {
  open_repeat_entry d Drop
  xdotool windowmove "$dialog" "${1:-$dialog_x}" 130 && await_still
}
# Places in the drop dialog, in this display's fixed layout (278 x 175): the kinds, the drop
# field, the preview switch, Apply and Cancel.
no_drop=(20 21) side_drop=(20 50) head_drop=(20 80) drop_field=(90 112)
preview_box=(15 155) apply_button=(142 155) cancel_button=(230 155)
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1 && await_input_handled; }
# In the dialog: the kind clicked ($1: side or head), the drop typed in millimetres ($2),
# Apply clicked.
set_drop() {
  local kind="${1}_drop[@]"
  click "${!kind}"
  xdotool mousemove --window "$dialog" "${drop_field[@]}" click --repeat 3 1 && sleep 0.2
  xdotool key ctrl+a && xdotool type --delay 30 "$2" && xdotool key Tab && sleep 0.2
  click "${apply_button[@]}"
  xdotool mousemove 1000 620
}

# The zoom boxes of the frame's toolbar in this display's fixed layout, at places of the main
# window (the window manager's frame puts its inside off the screen's corner): the mode Zoom
# (the first entry), then the zoom typed in percent.
zoom_to() {
  xdotool mousemove --window "$frame" 406 63 click 1 && await_input_handled && xdotool key Home Return && await_still
  xdotool mousemove --window "$frame" 300 63 click --repeat 3 1 && sleep 0.2
  xdotool key ctrl+a && xdotool type --delay 20 "$1" && xdotool key Return
  xdotool mousemove 1000 620 && await_still
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
for try in $(seq 1 50); do
  [ "$try" = 1 ] || sleep 0.3
  grab opened
  "$oracle" locate "$out/opened.png" 120 200 >"$out/view-rect" 2>/dev/null && break
done
read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
echo "the view is ${vw} x ${vh} at ${vx}, ${vy}"
# The window manager's frame of the dialog has a border left of its inside.
[ $((vx + vw)) -le $((dialog_x - 2)) ] || vw=$((dialog_x - 2 - vx))
zoom_to 100
grab before
"$oracle" table "$out/before-view.png" "$width" "$height" 0 side "$out/table.png" >/dev/null ||
  fail "no design colours: the view does not show the design at zoom 100%"

open_drop
grab_dialog drop-dialog
set_drop head 15
expect_fold head 30 head
keys ctrl+z
expect_same head-undone before
keys ctrl+y
expect_same head-redone head

open_drop
set_drop side 20
expect_fold side 40 side
keys ctrl+z
expect_same side-undone head
keys ctrl+y
expect_same side-redone side

# The preview on and off and the dialog cancelled: no preview job is left behind, the program
# goes on undoing and ends by File > Exit (its question about the changed design: No). The
# dialog at the left, so that the preview window shows beside it, not over it.
open_drop 20
click "${preview_box[@]}"
await_still
click "${preview_box[@]}"
click "${cancel_button[@]}"
await_still
xdotool search --onlyvisible --name "^Drop$" >/dev/null 2>&1 && fail "Cancel left the dialog open"
keys ctrl+z
expect_same cancelled-undone head
# Job size from Repeat > Job size (Alt+R, J); in its fixed layout (213 x 193): the mode box,
# the width field, Apply and Cancel. Variable is the last mode.
open_repeat_entry j "Job size"
# As opened on this design: Single repeat, the fields disabled with the design's size; against
# its reference picture (the fuzz and count of the frame's screenshot test allow for fonts).
await_still
grab_dialog jobsize-opened
eval "$(xdotool getwindowgeometry --shell "$dialog")"
convert "$out/jobsize-opened.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/jobsize-opened-dialog.png"
d=$(compare -metric AE -fuzz 12% "$jobsize_reference" "$out/jobsize-opened-dialog.png" null: 2>&1)
echo "jobsize-opened: pixels differing from the reference: $d"
[[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -le 600 ] || fail "the job size dialog differs from $jobsize_reference"
with_popup click 128 20
xdotool key End Return && await_still
xdotool mousemove --window "$dialog" 128 106 click --repeat 3 1 && sleep 0.2
xdotool key ctrl+a && xdotool type --delay 30 "20" && xdotool key Tab && sleep 0.2
grab_dialog jobsize-dialog
click 79 173
await_still
click 165 173
await_still
xdotool search --onlyvisible --name "^Job size$" >/dev/null 2>&1 && fail "Cancel left the job size dialog open"
keys ctrl+z
expect_same jobsize-undone head
keys ctrl+z
expect_same jobsize-drop-undone before
keys ctrl+y
expect_same jobsize-drop-redone head
keys ctrl+y
expect_same jobsize-redone head

xdotool windowfocus --sync "$frame"
xdotool key alt+f && await_input_handled && xdotool key x
for _ in $(seq 1 40); do
  kill -0 "$veyra_pid" 2>/dev/null || break
  small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
  [ -n "$small" ] && { xdotool windowfocus --sync "$small" 2>/dev/null; xdotool key n; }
  sleep 0.5
done
kill -0 "$veyra_pid" 2>/dev/null && fail "the program did not end after File > Exit"
wait "$veyra_pid"
rc=$?
veyra_pid=
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo "ok"
