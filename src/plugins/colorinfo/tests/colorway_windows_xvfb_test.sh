#!/usr/bin/env bash
# The add dialog's name check and the colorway windows in the real program on a virtual X
# display, driven by xdotool as a user drives it, waiting for each window and for still
# screenshots.
# Engraving view: the add button, "A*" typed into the name and Return: the error is told and
# the dialog stays with "A*" selected, so "Blue" typed over it and Return add a screen named
# Blue (in the saved design). Colorway view (the view switch): the context menu of two colorway
# rows, "Open colorway view": two windows, side by side, each titled with its colorway's name and
# showing one repeat of the design in its view.
# A design window made small by its corner: Colour information makes it wider, so that the
# docked bar is not squeezed and cut.
# Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's, but for those read from windows
begin_session import compare convert
use_plugin "$plugin"
"$maker" "$home/b.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }

shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# A screenshot NAME once the windows have drawn (two equal grabs in a row).
still() {
  await_still
  shot "$1"
}
windows() { program_windows | wc -l; }
# Waits until the program shows more (or, with "fewer", fewer) windows than $2.
await_windows() {
  for _ in $(seq 1 100); do
    if [ "$1" = more ]; then [ "$(windows)" -gt "$2" ] && return 0; else [ "$(windows)" -lt "$2" ] && return 0; fi
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

start_program_on "$home/b.ziz"
open_colour_information
xdotool mousemove 1000 620
still engraving

# ---- the colorway windows: two, side by side, each named
xdotool mousemove 830 539 click 1
xdotool mousemove 1000 620
for _ in $(seq 1 40); do
  still switched
  [ "$(differing "$out/engraving.png" "$out/switched.png")" != 0 ] && break
done
open_colorway_window() {
  local n
  n=$(windows)
  xdotool mousemove 780 "$1" click 3
  await_windows more "$n" || fail "no context menu on the colorway row at $1"
  xdotool key Down Down Return
  await_windows more "$n" || fail "Open colorway view opened no window"
}
open_colorway_window 370
open_colorway_window 420
for _ in $(seq 1 100); do
  ids=$(xdotool search --onlyvisible --name "^Colorway of b - " 2>/dev/null)
  [ "$(echo "$ids" | grep -c .)" -ge 2 ] && break
  sleep 0.1
done
still colorways
[ "$(echo "$ids" | wc -l)" = 2 ] || fail "not two colorway windows: $ids"
titles=$(for w in $ids; do xdotool getwindowname "$w"; done | sort -u)
echo "$titles"
[ "$(echo "$titles" | wc -l)" = 2 ] || fail "the two colorway windows have one title"
echo "$titles" | grep -vqP '^Colorway of b - \S' && fail "a colorway window's title names no colorway"
positions=$(for w in $ids; do xdotool getwindowgeometry "$w" | sed -n 's/^ *Position: //p'; done | sort -u)
echo "$positions"
[ "$(echo "$positions" | wc -l)" = 2 ] || fail "the two colorway windows open at one place"
# Each opens with one repeat fitted into its view (the design 96 pixels wide shows about 316
# wide): two squares of its view 100 pixels apart show different parts of the design, where a
# zoom fitted into the window's first size of 100 x 100 repeated it every 100 pixels.
for w in $ids; do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  convert "$out/colorways.png" -crop "90x90+$((X + 10))+$((Y + 50))" +repage "$out/colorway-$w-left.png"
  convert "$out/colorways.png" -crop "90x90+$((X + 110))+$((Y + 50))" +repage "$out/colorway-$w-right.png"
  d=$(differing "$out/colorway-$w-left.png" "$out/colorway-$w-right.png")
  echo "colorway window $w: pixels differing 100 pixels apart: $d"
  [ "$d" -gt 1000 ] || fail "the colorway window $w repeats its design within 100 pixels"
done
# Back in the engraving view (the switch once more).
xdotool mousemove 830 539 click 1
xdotool mousemove 1000 620
for _ in $(seq 1 40); do
  still back
  [ "$(differing "$out/engraving.png" "$out/back.png")" = 0 ] && break
done

# ---- the add dialog: a refused name stays, selected
xdotool mousemove 681 539 click 1
add=$(await_window "^Add screen$") || fail "the add button opened no add dialog"
xdotool windowmove --sync "$add" 100 120
xdotool mousemove --window "$add" 185 56 click 1
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "A*"
before=$(windows)
xdotool key Return
await_windows more "$before" || fail "Return on A* told no error"
still refused
xdotool key Return
await_windows fewer "$((before + 1))" || fail "the error message did not go"
xdotool search --onlyvisible --name "^Add screen$" >/dev/null || fail "Return on a refused name closed the add dialog"
import -window "$add" "$out/add-kept.png"
# The name is selected: typing replaces it.
type_to "^Add screen$" "Blue"
xdotool key Return
gone "^Add screen$" || fail "Return on Blue left the add dialog open"
# The design window, above the colorway windows, takes Ctrl+S. The keyboard is given to the main
# window first: the add dialog that had it has closed, and with no window manager, whether and
# when the program has taken it back is not told.
xdotool windowfocus --sync "$frame"
xdotool mousemove 400 110 click 1
await_input_handled
save_by_keys "$home/b.ziz"
# The program ended (the design is saved): the maker reads it only then.
kill "$veyra_pid" 2>/dev/null
wait "$veyra_pid" 2>/dev/null
veyra_pid=
screens=$(timeout 60 "$maker" --screens "$home/b.ziz" 2>&1)
echo "$screens"
echo "$screens" | grep -qP '^Blue\t' || fail "the saved design holds no screen named Blue"

# ---- a small design window makes room for the docked colour information
# The right edge of the design window's title bar: the last pixel of row 90 in the bar's colour
# (taken at x 150), at the main window's places.
title_edge() {
  convert "$out/$1.png" -crop "$(in_frame 1024x1+0+90)" +repage txt:- |
    awk -F'[ ,:]+' 'NR == 1 {next} {x[$1] = $NF} END {for (i = 0; i < 1024; i++) if (x[i] == x[150]) e = i; print e}'
}
# The bottom edge of the design window: the last row above the workspace's grey in the column
# just left of its right edge $2.
bottom_edge() {
  convert "$out/$1.png" -crop "$(in_frame "1x640+$(($2 - 2))+0")" +repage txt:- |
    awk -F'[ ,:]+' 'NR == 1 {next} $2 > 100 && /#9F9F9F/ {print $2 - 1; exit}'
}
launch_program
open_file "$home/b.ziz" || fail "no open dialog"
# The new window covers the work area: its bottom right corner dragged up to make it small.
for _ in $(seq 1 40); do
  still opened
  right=$(title_edge opened) && [ -n "$right" ] && [ "$right" -gt 150 ] && break
done
bottom=$(bottom_edge opened "$right")
[ -n "$bottom" ] || fail "the design window's bottom edge was not found"
xdotool mousemove $((right - 1)) $((bottom - 1)) sleep 0.2 mousedown 1 sleep 0.2
xdotool mousemove 500 400 sleep 0.2 mousemove 224 272 sleep 0.2 mouseup 1
xdotool mousemove 1000 620
for _ in $(seq 1 40); do
  still small
  [ -n "$(title_edge small)" ] && [ "$(title_edge small)" -gt 150 ] && [ "$(title_edge small)" -lt 300 ] && break
done
narrow=$(title_edge small)
[ "$narrow" -lt 300 ] || fail "the design window's corner did not make it small (right edge $narrow)"
xdotool mousemove 100 200 click 1
open_colour_information
xdotool mousemove 1000 620
still docked
wide=$(title_edge docked)
echo "the design window's right edge: $narrow, with the colour information $wide"
[ "$wide" -gt "$((narrow + 100))" ] || fail "the design window kept its size and squeezed the colour information"

echo "the add dialog kept a refused name, two colorway windows opened side by side with their names, and a small design window made room for the colour information"
