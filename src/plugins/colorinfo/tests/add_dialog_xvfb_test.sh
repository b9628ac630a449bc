#!/usr/bin/env bash
# The add dialog of the colour-information window in the real program on a virtual X display,
# driven by xdotool as a user drives it.
# Engraving view (a design of two packages): the add button opens the dialog; "Blue" typed, Tab,
# OK: the package page lists Blue, and Edit > Undo (Ctrl+Z) takes it away again; an existing
# name, left with Tab, disables OK; the ground-colour box shows its name and OK gives package 0
# its ground colour.
# Colorway view (a design of one package, a colour book "Reds" put into the program's database
# with sqlite3): the dialog has two tabs; "Re*" and Return in the colour text opens the 5 x 5
# search window; a click there fills the field, and OK adds a screen whose colour, after the
# design is saved, is the book colour's; on the colorway page "CW2" and Apply add the colorway
# (in the saved design) and the page proposes another name.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or sqlite3.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd import compare convert sqlite3
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 || { echo "the design could not be made"; exit 1; }
"$maker" "$home/b.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }

db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
# shot NAME: the screen (top-level windows included) as NAME.png.
shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# The package page's list in the docked window.
page() { shot "$1"; crop "$1" 250 300 662 132; }
# The add dialog, moved to a place of its own; its id in $add.
add_dialog() {
  xdotool mousemove 669 539 click 1
  add=$(window_named "^Add screen$") || fail "the add button opened no add dialog"
  xdotool windowmove "$add" 100 120
  await_still
}
at() { xdotool mousemove --window "$add" "$1" "$2" click 1; await_input_handled; }
typed() { xdotool key ctrl+a BackSpace; xdotool type --delay 40 "$1"; await_input_handled; }

start() {
  start_program_on "$1"
  # The design window maximised; Functions > Colour information.
  open_colour_information
  settle
}
# The program ended (its design saved or given up), waited for up to 10 s.
stop() {
  kill "$veyra_pid" 2>/dev/null
  for _ in $(seq 1 100); do
    kill -0 "$veyra_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

# ---- the engraving view
start "$home/a.ziz"
page before
add_dialog
at 185 56
typed "Blue"
xdotool key Tab
await_still
import -window "$add" "$out/add-engraving.png"
at 97 276
await_still
xdotool mousemove 1000 620
page added
[ "$(differing "$out/before-part.png" "$out/added-part.png")" != 0 ] || fail "OK added no screen to the page"
xdotool mousemove 300 300 click 1
await_still
xdotool key ctrl+z
await_still
xdotool mousemove 1000 620
page undone
d=$(differing "$out/before-part.png" "$out/undone-part.png")
echo "the page after undo: pixels differing from the first: $d"
[ "$d" = 0 ] || fail "Edit > Undo did not take the screen away"

add_dialog
import -window "$add" "$out/add-fresh.png"
convert "$out/add-fresh.png" -crop "$(main_window_part 260x30+50+262)" +repage "$out/buttons-enabled.png"
at 185 56
typed "2"
xdotool key Tab
await_still
import -window "$add" "$out/add-existing.png"
convert "$out/add-existing.png" -crop "$(main_window_part 260x30+50+262)" +repage "$out/buttons-existing.png"
[ "$(differing "$out/buttons-enabled.png" "$out/buttons-existing.png")" != 0 ] ||
  fail "an existing name left OK and Apply enabled"
at 78 180
import -window "$add" "$out/add-blotch.png"
at 97 276
await_still
xdotool mousemove 1000 620
page blotch
[ "$(differing "$out/undone-part.png" "$out/blotch-part.png")" != 0 ] || fail "OK gave package 0 no ground colour"
stop

# ---- the colorway view
book=$(db "INSERT INTO colorsets (colorset_name, colorset_type, colorset_properties) VALUES ('Reds', 0, 0); SELECT MAX(colorset_id) FROM colorsets")
[ -n "$book" ] || fail "no colour book could be put into the database"
for i in $(seq 1 12); do
  db "INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, color_properties) VALUES ('Red $i', $book, 0, $((30 + i)), $((16 + i)), $((5 + i)), 0)"
  db "INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES ($book, (SELECT MAX(color_id) FROM colors), $i)"
done
start "$home/b.ziz"
shot engraving
# The view switch (11116): the colorway combo box shows above the list.
xdotool mousemove 830 539 click 1
await_still
xdotool mousemove 1000 620
shot colorway
crop engraving 260 120 655 330
crop colorway 260 120 655 330
[ "$(differing "$out/engraving-part.png" "$out/colorway-part.png")" != 0 ] || fail "the view switch showed no colorways"
add_dialog
import -window "$add" "$out/add-colorway-view.png"
# The book chosen in the book list (above "---"), then the search typed into the colour text.
at 185 207
xdotool key Up Return
await_still
at 185 235
typed "Re*"
xdotool key Return
found=$(window_named "^Colours found") || fail "Re* opened no search window"
xdotool windowmove "$found" 560 60
await_still
import -window "$found" "$out/search-window.png"
xdotool mousemove --window "$found" 40 60 click 1
await_still
xdotool windowmove "$found" 1100 700
import -window "$add" "$out/add-found.png"
xdotool windowactivate --sync "$add" 2>/dev/null
at 97 302
await_still
xdotool mousemove 1000 620
shot book-colour

# The colorway page: "CW2" and Apply; the page then proposes the next name.
add_dialog
at 120 23
at 185 56
typed "CW2"
import -window "$add" "$out/add-cw2.png"
at 183 302
await_still
import -window "$add" "$out/add-applied.png"
convert "$out/add-cw2.png" -crop "$(main_window_part 280x30+20+42)" +repage "$out/cw2-name.png"
convert "$out/add-applied.png" -crop "$(main_window_part 280x30+20+42)" +repage "$out/applied-name.png"
[ "$(differing "$out/cw2-name.png" "$out/applied-name.png")" != 0 ] || fail "Apply left the name CW2 in the page"
at 268 302
xdotool mousemove 300 300 click 1
await_input_handled
save_by_keys "$home/b.ziz"
stop
screens=$(timeout 60 "$maker" --screens "$home/b.ziz" 2>&1)
echo "$screens"
echo "$screens" | grep -qP '^\S+\t31\.00\t17\.00\t6\.00\tRed 1\tReds$' ||
  fail "the saved design holds no screen of the colour Red 1"
echo "$screens" | tail -n 1 | grep -qP '(^|\t)CW2$' || fail "the saved design holds no colorway CW2"
echo "the add dialog added a screen, the ground colour and a book colour, and Edit > Undo took the screen back"
