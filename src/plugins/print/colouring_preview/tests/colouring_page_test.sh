#!/usr/bin/env bash
# A designer lays out a printed page on a virtual X display, driven by clicks and keys: the
# print dialog, opened restored, takes the RGB file printer and closes; the main tool bar's
# colouring preview (35024) opens the dialog maximised in colouring mode. A text is placed by
# a dragged rectangle, its text typed in the tool panel, moved with the mouse; a colouring of
# the open design is placed and its colour blocks switched on; the layout is saved, the page
# emptied with Delete and the layout loaded back (its notice answered), its first object picked
# in the panel's list at once. The second object is picked in the combo
# and moved by a typed X, its content switched off and on, the text made bold and centred;
# Start prints the page into a TIFF, checked at the colouring's place. Screenshots are
# compared with the references after each step.
# The printed colouring's colours lie within delta E 2 of those on the screen, both as sRGB.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm, tiffinfo, python3 or CUPS.
# Arguments: the program, the scheduler, the plug-in folder, the references, a folder for
# screenshots.
set -uo pipefail
program=$(realpath "$1") scheduler=$2 plugins=$(cd "$3" && pwd) references=$(realpath "$4") out=$(realpath -m "$5")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
# The places below are the main window's and the dialog's, which opens over it, as they showed
# at the screen's corner without a window manager.
screen_places=main_window
begin_session import compare convert ppmpat pamtotiff tiffinfo python3
start_scheduler "$scheduler"

use_plugins "$plugins" import tollimar
make_madras_design

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  cp "$log" "$out/program.log" 2>/dev/null
  tail -20 "$out/program.out"
  exit 1
}
# shot NAME: the screen as NAME.png, compared with its reference.
shot() {
  await_still
  import -window root "$out/$1.png" 2>/dev/null || fail "no screenshot $1"
  [ -f "$references/$1.png" ] || { echo "no reference $1 (new: $out/$1.png)"; return 0; }
  local differing
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  # VEYRA_WRITE_REFERENCES=1 writes a differing reference anew, the old one kept for the review.
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && ! [ "${differing%%.*}" -le 900 ] 2>/dev/null; then
    cp "$references/$1.png" "$out/$1-old.png" && cp "$out/$1.png" "$references/$1.png"
    echo "$1: written anew ($differing pixels differed)"
    return 0
  fi
  [ "${differing%%.*}" -le 900 ] 2>/dev/null || fail "$1 differs from its reference in $differing pixels"
}
# at X Y: a click at (X, Y) of the screen.
at() { xdotool mousemove "$1" "$2"; await_input_handled; xdotool click 1; await_still; }
# drag X0 Y0 X1 Y1: the left button held from one place to the other.
drag() {
  xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) sleep 0.2 mousemove "$3" "$4" sleep 0.2 mouseup 1
  await_still
}

cd "$home" || exit 1
"$program" "$design" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
await_still
shot main
# The print dialog, restored: the RGB file printer, then Close.
at 257 34
dialog=$(window_named "^Print$") || fail "the print dialog was not shown"
shot restored
at 245 55
xdotool key Down Return
await_still
at 35 79
xdotool key Escape
await_still
xdotool search --onlyvisible --name "^Print$" >/dev/null 2>&1 && fail "Close left the dialog shown"
# The colouring preview: the dialog maximised in colouring mode, on the file printer.
at 308 34
await_still
dialog=$(window_named "^Print - colouring$") || fail "the colouring page was not shown"
shot colouring
# A text: Texts on the dialog's tool bar, a rectangle dragged on the page.
at 489 14
drag 480 120 640 170
shot text-placed
# Its text typed into the text pane, then the object moved with the mouse.
at 205 452
xdotool type --delay 40 "Spring collection"
shot text-typed
drag 560 150 600 260
shot text-moved
# A colouring of the open design: Picture, the design taken in the chooser (the window
# manager places it), a rectangle.
before=$(program_window_ids)
at 435 14
key_to_new "$before" Return
await_still
drag 440 330 700 520
shot colouring-placed
# Its colour blocks switched on in the colouring pane.
at 25 466
shot blocks-on
# The layout saved.
before=$(program_window_ids)
at 46 291
focus_new "$before" >/dev/null || fail "Save showed no file dialog"
xdotool type --delay 20 "$home/page.lpf"
xdotool key Return
await_still
[ -s "$home/page.lpf" ] || fail "the layout was not saved"
# Both objects deleted with the Delete key on the page.
at 555 236
xdotool key Delete
await_still
at 550 400
xdotool key Delete
shot page-empty
# The layout loaded back: the same two objects return.
before=$(program_window_ids)
at 20 291
focus_new "$before" >/dev/null || fail "Load showed no file dialog"
xdotool type --delay 20 "$home/page.lpf"
xdotool key Return
# A layout keeps no designs: the notice tells that its colouring shows the open design.
await_window "^Colouring$" >/dev/null || fail "the layout's notice was not shown"
xdotool key Return
poll 10 no_window_named "^Colouring$"
shot layout-loaded
# The loaded objects are in the panel's list at once: the first one chosen there (the list
# stayed greyed and empty after a load, while the page showed the objects).
at 357 202
xdotool key Down Return
shot list-after-load
# The text chosen on the page, then the second object in the combo: the tracker moves to it.
at 555 236
at 357 202
xdotool key Down Return
shot combo-second
# A typed X moves the colouring.
at 130 320
xdotool key ctrl+a type --delay 30 "20"
xdotool key Return
shot x-20
# The content toggle off shows the dotted cross, on again the design.
at 388 202
shot content-off
sleep 0.4  # no double click with the click before
at 388 202
# The text bold and centred in the text pane.
at 555 236
at 29 412
at 157 412
shot text-bold
# Start prints the page on the file printer: a TIFF of the page.
at 382 14
for _ in $(seq 1 150); do [ -n "$(find "$home" -name '*.tif' -newer "$home/page.lpf" 2>/dev/null)" ] && break; sleep 0.2; done
printed=$(find "$home" -name '*.tif' -newer "$home/page.lpf" | head -n 1)
[ -n "$printed" ] || fail "the file printer wrote no TIFF"
tiffinfo "$printed" >"$out/printed.txt" 2>&1 || fail "the TIFF cannot be read"
convert "$printed" -resize 20% "$out/printed-page.png" 2>/dev/null
grep -q "Resolution: 300, 300" "$out/printed.txt" || fail "the TIFF is not at the printer's 300 dpi"
# The page at 300 dpi: the colouring's middle holds the design, a corner far from every
# object stays white.
mean() { convert "$printed" -crop "$1" -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null; }
inside=$(mean 60x60+927+2335) corner=$(mean 60x60+2300+100)
awk -v i="$inside" -v c="$corner" 'BEGIN { exit !(i < 0.8 && c > 0.99) }' ||
  fail "the printed page does not show the colouring (middle $inside, corner $corner)"
shot printed
# The colouring's colours on paper and on the screen (inside the object on both), as sRGB.
convert "$printed" -crop 1400x1000+300+1850 +repage "ppm:$out/printed-colours.ppm" 2>/dev/null &&
  convert "$out/printed.png" -crop "$(main_window_part 220x160+470+345)" +repage "ppm:$out/screen-colours.ppm" 2>/dev/null ||
  fail "the colours cannot be taken"
"$here/colour_distance.py" "$out/printed-colours.ppm" "$out/screen-colours.ppm" 2 >"$out/colours.txt" ||
  fail "the printed colours are not those of the screen: $(cat "$out/colours.txt")"
echo "done"
