#!/usr/bin/env bash
# The layout gallery under the X pointer and keyboard (xdotool) on a virtual display: three
# designs added through the folder button and the real file dialog; one moved by its middle and
# one sized by its right handle; a drag cancelled with Escape; the first locked and another
# dragged against it; a wheel zoom; S held for the crosshair label; Delete; the row mode with a
# drag showing the insertion mark and ending in a row move. The directory view: files added
# through its folder button, a tooltip, a file dragged to the trash. The printed events and the
# screenshots must equal their references (within a small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the gallery program, the folder of the references, a folder for the log and the
# screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
designs="$home/designs"; mkdir -p "$designs"
log="$out/layout.log"
"$program" 120000 "$designs" >"$log" 2>&1 &
veyra_pid=$!
poll 20 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Layout gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
# The window drawn and at rest before the first step.
await_still

# The latest place of a name.
place() { awk -v n="$1" '$1 == "place" && $2 == n {p = $3 " " $4} END {print p}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; handled; }
click_at() { read -r x y <<<"$(place "$1")"; at "$x" "$y"; xdotool click 1; handled; }
# The layout's side of the window (the tree shows the session's folder).
shot() {
  await_still
  import -window "$wid" -crop 632x340+0+0 +repage "$out/$1.png"
  # VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && { cp "$out/$1.png" "$references/$1.png"; return; }
  differing=$(compare -metric AE -fuzz 3% "$references/$1.png" "$out/$1.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$differing pixels differ from $references/$1.png (see $out/$1.png)"
}
# drag NAME DX DY: a press on the place, the pointer in five steps by (DX, DY), a release.
drag() {
  read -r x y <<<"$(place "$1")"; at "$x" "$y"
  xdotool mousedown 1; handled
  for step in 1 2 3 4 5; do at $(( x + $2 * step / 5 )) $(( y + $3 * step / 5 )); done
  xdotool mouseup 1; handled
}
# choose FOLDER NAMES...: the open dialog's folder, then the names quoted; returns when the
# dialog has closed.
choose() {
  local dialog names=
  dialog=$(await_window "^Open$") || fail "no open dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  await_still
  xdotool type --delay 20 "$1/"; xdotool key Return; await_still
  shift
  for n in "$@"; do names="$names\"$n\" "; done
  xdotool type --delay 20 "$names"; await_still
  xdotool key Return
  await_no_window "^Open$" "the open dialog stayed"
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
}

click_at add
choose "$designs" a.ziz b.ziz c.ziz
added() { [ "$(grep -c '^added' "$log")" -ge 3 ]; }
poll 30 added
grep -c '^added' "$log" | grep -qx 3 || fail "three designs were not added"
xdotool mousemove 1000 600; handled
shot added
drag obj1 30 -20
drag obj2.right 40 0
xdotool mousemove 1000 600; handled
shot edited
# Escape during a drag
read -r x y <<<"$(place obj1)"; at "$x" "$y"
xdotool mousedown 1; handled; at $(( x + 30 )) "$y"; at $(( x + 60 )) "$y"
xdotool key Escape; handled; xdotool mouseup 1; handled
# the first locked, the second dragged left across it
click_at lock
drag obj1 -200 0
# the wheel: in twice, out once
read -r x y <<<"$(place layout.empty)"; at "$x" "$y"
for b in 4 4 5; do xdotool click $b; handled; done
shot zoomed
# the crosshair with S held over the third
click_at obj2
read -r x y <<<"$(place obj2)"; at $(( x + 5 )) $(( y + 5 ))
xdotool keydown s; handled
shot crosshair
xdotool keyup s; handled
# the row: the third dragged over the second's left half, the mark shown before the release
click_at row
read -r x y <<<"$(place obj2)"; read -r tx _ <<<"$(place obj1)"
at "$x" "$y"; xdotool mousedown 1; handled
for step in 1 2 3 4 5; do at $(( x + (tx - 25 - x) * step / 5 )) "$y"; done
await_still
shot insertion
xdotool mouseup 1; handled
xdotool mousemove 1000 600; handled
shot row
xdotool key Delete; handled
xdotool mousemove 1000 600; handled
shot deleted
# the directory view: two designs added through its folder button, a tooltip, one to the trash
click_at files.add
choose "$designs" a.ziz c.ziz
for _ in $(seq 1 100); do [ -n "$(place file.c.ziz)" ] && [ -n "$(place file.a.ziz)" ] && break; sleep 0.1; done
[ -n "$(place file.c.ziz)" ] || fail "the directory view did not lay out its files"
await_still
read -r x y <<<"$(place file.c.ziz)"; at "$x" "$y"
await_for 20 "no tooltip over c.ziz" grep -q '^tip DESIGNS/c.ziz' "$log"
await_still
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/tooltip.png" 2>/dev/null
read -r x y <<<"$(place file.a.ziz)"; read -r tx ty <<<"$(place trash)"
at "$x" "$y"
await_for 20 "no tooltip over a.ziz" grep -q '^tip DESIGNS/a.ziz' "$log"
xdotool mousedown 1; handled
for step in 1 2 3 4 5 6; do at $(( x + (tx - x) * step / 6 )) $(( y + (ty - y) * step / 6 )); done
xdotool mouseup 1; handled
xdotool mousemove 1000 600; handled
shot files
grep -v '^place \|^shown' "$log" | grep -v '^Warning\|^Info' >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$references/events.txt"
diff -u "$references/events.txt" "$out/events.txt" || fail "the events differ from the reference"
echo "all events as expected"
