#!/usr/bin/env bash
# A design opened, changed, saved under another name and opened again in the real program on a
# virtual X display, driven by xdotool: saved first (no mark in the title), then a magic
# selection by the colour-information command marks the window's title as modified; with the
# focus left in the zoom box (a zoom typed there) Ctrl+Z undoes the command, Ctrl+Y redoes it
# and Ctrl+S saves the design (the title's mark goes); File Save As writes b.ziz, the companions go with it and the title names
# it; the first design then opens beside it without a message, and so does a second new
# design of the default name after the first was saved as c.ziz. The log holds no warning about
# an output device, none being installed. Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, the design maker, the oracle, the colour-information plug-in, a
# folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 plugin=$4 out=$5
source "$(dirname "$0")/xvfb_session.sh"
# The zoom box and the design window's title bar are named at the main window; the view's place
# (the oracle's), the pointer's resting place and the options' are the screen's.
screen_places=main_window
# A link, not a copy: the plug-in finds the control libraries it needs beside its own folder.
ln -s "$(readlink -f "$plugin")" "$VEYRA_PLUGIN_DIR/"
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/a.ziz" 60 40 5 side || fail "the design could not be made"

differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# The view's client area of screenshot $1 ($1-view.png) and the title bar of the design
# window above it ($1-title.png).
grab_parts() {
  import -window root "$out/$1.png" || fail "no screenshot $1"
  convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/$1-view.png"
  convert "$out/$1.png" -crop "$(in_frame 400x18+240+82)" +repage "$out/$1-title.png"
}
# Whether part $2 (view or title) of a new screenshot $1 equals that part of screenshot $3, or,
# with $4 = differ, does not; the pixels that differ in $d.
part_as_expected() {
  grab_parts "$1"
  d=$(differing "$out/$3-$2.png" "$out/$1-$2.png")
  if [ "${4:-}" = differ ]; then [ "$d" != 0 ]; else [ "$d" = 0 ]; fi
}
# Waits until part_as_expected holds, for at most a minute.
expect() {
  local d=
  await_still
  poll 60 part_as_expected "$@"
  echo "$1: the $2 differs from $3's in $d pixels"
  if [ "${4:-}" = differ ]; then [ "$d" != 0 ] || fail "$1: the $2 is still $3's"; else [ "$d" = 0 ] || fail "$1: the $2 is not $3's"; fi
}
away() { screen_places= xdotool mousemove 1000 620; }
edit() { menu 48 "$1" || fail "the Edit menu did not open for $1"; away; }
# Types a zoom into the zoom box and leaves the focus there.
zoom_box() {
  xdotool mousemove 300 63 click --repeat 3 1 && await_input_handled
  xdotool key ctrl+a && xdotool type --delay 20 "$1" && xdotool key Return
  away
  await_still
}

start_fresh declined
open_file "$designs/a.ziz" || fail "no open dialog"
await_still
menu 178 h || fail "the window menu did not open"
await_still
view_located() { import -window root "$out/opened.png" && "$oracle" locate "$out/opened.png" 300 300 >"$out/view-rect" 2>/dev/null; }
poll 60 view_located
read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
echo "the view is ${vw} x ${vh} at ${vx}, ${vy}"
away
zoom_box 200
# Saved, the title has no mark (a design opens as changed until it has an overview).
save_by_keys "$designs/a.ziz"
await_still
grab_parts clean
# The quick mask, inverted twice: there and empty.
edit q
edit i
await_still
edit i
await_still
grab_parts empty
# The magic selection (its options moved aside) picks the colour under the view's centre.
edit m
options_shown() { options=$(windows | awk '$2 <= 800 {print $1}' | head -n 1) && [ -n "$options" ]; }
await_for 60 "the magic selection showed no options" options_shown
screen_places= xdotool windowmove --sync "$options" 1100 700
xdotool windowfocus --sync "$frame"
screen_places= xdotool mousemove $((vx + vw / 2)) $((vy + vh / 2)) click 1
away
# The command changed the design: the title shows the mark.
expect picked view empty differ
expect picked title clean differ
# A zoom typed into the zoom box keeps the focus there; the edit keys still reach the design.
zoom_box 200
xdotool key ctrl+z
expect undone view empty
zoom_box 200
xdotool key ctrl+y
expect redone view picked
modified_before=$(file_time "$designs/a.ziz")
await_still
zoom_box 200
save_by_keys "$designs/a.ziz"
expect saved title clean
[ "$(file_time "$designs/a.ziz")" != "$modified_before" ] || fail "Ctrl+S in the zoom box did not save the design"

# Save As b.ziz: the design and its companions take the new name.
menu 20 a || fail "the File menu did not open"
await_window "^Save As" >/dev/null || fail "no Save As dialog"
await_still
xdotool type --delay 20 "$designs/b.ziz"
xdotool key Return
await_file "$designs/b.ziz"
await_still
ls -a "$designs" >"$out/after-save-as"
cat "$out/after-save-as"
[ -f "$designs/b.ziz.tmp" ] && [ -f "$designs/b.ziz.tag" ] || fail "the companions of b.ziz are missing"
[ ! -e "$designs/a.ziz.tmp" ] && [ ! -e "$designs/a.ziz.tag" ] || fail "the companions stayed under a.ziz"
expect renamed title saved differ
# The first design opens beside it without a message.
open_file "$designs/a.ziz" || fail "no open dialog"
await_still
message=$(windows | awk -v options="${options:-none}" '$2 <= 800 && $1 != options {print $1}' | head -n 1)
[ -z "$message" ] || fail "opening a.ziz again showed a message"
[ -f "$designs/a.ziz.tmp" ] || fail "a.ziz was not opened again"

# A new design of the default name, saved under another name: File New with the default name
# makes the next one.
for round in 1 2; do
  xdotool windowfocus --sync "$frame"
  xdotool key ctrl+n
  dialog=$(await_window "^New design$") || fail "no File New dialog ($round)"
  await_input_handled "$dialog"
  xdotool key Return
  await_gone "$dialog"
  await_still
  message=$(windows | awk -v options="${options:-none}" '$2 <= 800 && $1 != options {print $1}' | head -n 1)
  [ -z "$message" ] || fail "File New with the default name showed a message ($round)"
  [ "$round" = 2 ] && break
  menu 20 a || fail "the File menu did not open"
  await_window "^Save As" >/dev/null || fail "no Save As dialog for the new design"
  await_still
  xdotool type --delay 20 "$designs/c.ziz"
  xdotool key Return
  await_file "$designs/c.ziz"
  await_input_handled
done
[ -f "$designs/c.ziz.tmp" ] || fail "the new design's companions did not follow it to c.ziz"

count=$(grep -c "cannot tell its kind" "$log" 2>/dev/null)
echo "output device warnings in the log: ${count:-0}"
[ "${count:-0}" -eq 0 ] || fail "the log warns $count times about an output device although none is installed"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
