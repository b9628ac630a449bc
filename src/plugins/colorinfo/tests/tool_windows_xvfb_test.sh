#!/usr/bin/env bash
# The package page's tool windows in the real program on a virtual X display, driven by xdotool
# as a user drives them, on a design imported from a netpbm ramp (256 tone values): the invert
# window from the screen's menu with its preview in the view, the fill, Apply and Edit > Undo; in
# the colorway view the mark colour panel (6056): its slider, closed when the pointer leaves it,
# kept open pinned; the colour row's middle double click: a book colour found by name through the
# search window, and Escape.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the colour-information plug-in, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 out=$3
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
# The bare places below are the main window's; those in a window it opens are that window's own.
screen_places=main_window
begin_session xwd xwdtopnm pnmtopng pgmramp pnmpad import compare convert sqlite3
# The ramp with a margin of empty pixels (white is no tone) that the view shows.
pgmramp -lr 256 8 | pnmpad -white -right 64 >"$home/ramp.pgm" || { echo "no ramp"; exit 1; }
import_design "$home/ramp.pgm"
use_plugin "$plugin"

view() { crop "$1" 640 440 18 100 view; }

start_program_on "$design"
open_colour_information
# The first size, the whole work area, fits less than the ramp's width into the view: three
# repeats typed into the zoom box (the zoom mode "Repeat") show the ramps and their margins.
xdotool mousemove 300 63 click --repeat 3 1 && await_still
xdotool key ctrl+a && xdotool type --delay 20 300 && xdotool key Return
settle
grab docked
view docked

# The menu of the page's current screen: Invert... opens the invert window.
row_x=813 row_y=184
xdotool mousemove $row_x $row_y click 1
await_still
xdotool mousemove $row_x $row_y click 3
await_still
grab menu
invert_win() { xdotool search --onlyvisible --name "^Invert$" 2>/dev/null | head -n 1; }
# Invert... of the screen's item menu, which stands at the top of the screen (taller than the room
# below the pointer): a place of the screen.
screen_places= xdotool mousemove 800 146 click 1
settle
win=$(invert_win)
[ -n "$win" ] || fail "Invert... showed no invert window"
# The window moved over the page's empty list, where screenshots of the view do not see it.
wx=700 wy=250
xdotool windowmove "$win" $wx $wy
settle
shot_invert() { import -window "$win" "$out/$1.png" || fail "no screenshot $1"; }
at() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
# Apply, left of Cancel at the window's bottom right, wherever the layout puts it.
apply() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  at $((WIDTH - 126)) $((HEIGHT - 18))
}
shot_invert invert-window
grab original
view original

# Preview: the view shows the inverted ramp, empty pixels kept.
at 23 79
settle
grab preview
view preview
shot_invert invert-preview
[ "$(differing "$out/original-view.png" "$out/preview-view.png")" != 0 ] || fail "the preview changed nothing in the view"
# Fill: the empty pixels take the screen's full tone in the preview.
at 23 53
settle
grab filled
view filled
shot_invert invert-fill
[ "$(differing "$out/preview-view.png" "$out/filled-view.png")" != 0 ] || fail "the fill changed nothing in the preview"
# Apply: the job, the preview gone; the view shows the inverted design as the preview did.
apply
settle
grab applied
view applied
shot_invert invert-applied
d=$(differing "$out/filled-view.png" "$out/applied-view.png")
echo "the applied view against the preview: pixels differing: $d"
[ "$d" = 0 ] || fail "the applied inversion differs from its preview"
# Edit > Undo brings the original back.
open_menu 72 u || fail "the Edit menu did not open"
settle
grab undone
view undone
d=$(differing "$out/original-view.png" "$out/undone-view.png")
echo "the view after Undo against the original: pixels differing: $d"
[ "$d" = 0 ] || fail "Undo did not bring the original view back"
echo "invert: done"
# The undo's reload of the colour information closes the invert window; any left is cancelled.
if [ -n "$(invert_win)" ]; then
  eval "$(xdotool getwindowgeometry --shell "$win")"
  at $((WIDTH - 40)) $((HEIGHT - 18))
  settle
fi
[ -z "$(invert_win)" ] || fail "Cancel left the invert window open"

# The colorway view (11116 below the list), then 6056: the mark colour panel.
xdotool mousemove 830 539 click 1
settle
grab colorway-view
xdotool mousemove 705 539 click 1
settle
# The panel is mapped once the program has handled the click, on a loaded machine after the
# screen came to rest: waited for.
panel=$(window_named "^Mark colour$") || fail "6056 showed no mark colour panel"
import -window "$panel" "$out/mark-panel.png"
eval "$(xdotool getwindowgeometry --shell "$panel")"
px=$X py=$Y pw=$WIDTH ph=$HEIGHT
panel_shown() { [ -n "$(xdotool search --onlyvisible --name "^Mark colour$" 2>/dev/null | head -n 1)" ]; }
# The slider pressed at its middle: the opacity of about 128, the panel stays while the pointer
# is over it.
xdotool mousemove --window "$panel" $((106 + (238 - 106) / 2)) 63 click 1
await_still
import -window "$panel" "$out/mark-slider.png"
panel_shown || fail "the panel closed while the pointer was over it"
# Away from it, unpinned: it closes.
xdotool mousemove --window "$panel" $((pw / 2)) $((ph + 40))
await_still
panel_shown && fail "the unpinned panel stayed when the pointer left it"
# Again, pinned: it stays.
xdotool mousemove 705 539 click 1
settle
panel=$(window_named "^Mark colour$") || fail "6056 did not show the panel again"
eval "$(xdotool getwindowgeometry --shell "$panel")"
[ "$X,$Y" = "$px,$py" ] || echo "the panel came back at $X,$Y (it was at $px,$py)"
xdotool mousemove --window "$panel" $((WIDTH - 14)) 8 click 1
await_still
import -window "$panel" "$out/mark-pinned.png"
xdotool mousemove --window "$panel" $((WIDTH / 2)) $((HEIGHT + 40))
await_still
panel_shown || fail "the pinned panel closed when the pointer left it"
echo "mark panel: done"
xdotool windowmove "$panel" 1100 700
settle

# The colour row's middle double click: the colour by name; "Re" and Return in a book of twelve
# reds open the search window; a click there gives the screen that colour (a job).
db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
book=$(db "INSERT INTO colorsets (colorset_name, colorset_type, colorset_properties) VALUES ('Reds', 0, 0); SELECT MAX(colorset_id) FROM colorsets")
[ -n "$book" ] || fail "no colour book could be put into the database"
for i in $(seq 1 12); do
  db "INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, color_properties) VALUES ('Red $i', $book, 0, $((30 + i)), $((16 + i)), $((5 + i)), 0)"
  db "INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES ($book, (SELECT MAX(color_id) FROM colors), $i)"
done
grab before-colour
view before-colour
colour_row_x=790 colour_row_y=184
xdotool mousemove $colour_row_x $colour_row_y click --repeat 2 --delay 80 2
named=$(window_named "^Colour by name$") || fail "the middle double click opened no colour by name"
await_still
import -window "$named" "$out/colour-by-name.png"
xdotool type --delay 40 "Re"
xdotool key Return
found=$(window_named "^Colours found") || fail "Re opened no search window"
xdotool windowmove "$found" 300 60
await_still
import -window "$found" "$out/search-window.png"
xdotool mousemove --window "$found" 40 60 click 1
settle
# The search window stays, as the browser's windows do, out of the view's way.
xdotool windowmove "$found" 1100 700
settle
[ -z "$(xdotool search --onlyvisible --name "^Colour by name$" 2>/dev/null)" ] || fail "the click left the colour by name open"
grab book-colour
view book-colour
[ "$(differing "$out/before-colour-view.png" "$out/book-colour-view.png")" != 0 ] || fail "the book colour changed nothing in the view"
# Escape changes nothing.
xdotool mousemove $colour_row_x $colour_row_y click --repeat 2 --delay 80 2
named=$(await_window "^Colour by name$") || fail "the second middle double click opened nothing"
await_still
xdotool key Escape
settle
[ -z "$(xdotool search --onlyvisible --name "^Colour by name$" 2>/dev/null)" ] || fail "Escape left the colour by name open"
grab escaped
view escaped
[ "$(differing "$out/book-colour-view.png" "$out/escaped-view.png")" = 0 ] || fail "Escape changed the view"
echo "colour by name: done"
