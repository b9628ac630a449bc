#!/usr/bin/env bash
# The package page's tone-curve, enlarged screen and protect-and-mark windows in the real
# program on a virtual X display, driven by xdotool as a user drives them, on a design imported
# from a diagonal netpbm ramp: "Tone curve..." from the screen's menu, the preview of a stroke
# across the curve, Equalize and OK (the view changes), Edit > Undo (the view is back); the
# enlarged screen (6058 beside the tabs): its protect row, right-dragged, followed by the list's
# row, its mark row by the view, and leaving it unpinned closes it; the protect-and-mark window
# (6056): "Invert protect" and "Invert mark" on every screen (the row, the view), and it closes
# when the pointer leaves it unpinned, not pinned.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the colour-information plug-in, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 out=$3
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
# The bare places below are the main window's; those in the tone-curve window, the enlarged screen
# and the protect-and-mark window are the screen's, read from where the window manager put each
# (its frame or its inside where it was moved).
screen_places=main_window
begin_session xwd xwdtopnm pnmtopng pgmramp pnmpad import compare convert
# The ramp with a margin of empty pixels (white is no tone) that the view shows.
# A diagonal ramp: its histogram rises and falls, so that equalising it changes its tones.
pgmramp -diag 256 64 | pnmpad -white -right 64 >"$home/ramp.pgm" || { echo "no ramp"; exit 1; }
import_design "$home/ramp.pgm"
use_plugin "$plugin"

# The view's left part, where no tool window stands.
view() { crop "$1" 300 270 18 100 view; }
shown() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" ]; }

start_program_on "$design"
open_colour_information
settle
grab docked
view docked

row_x=813 row_y=184
# ---- the tone curve from the screen's menu (32798, "Tone curve...")
xdotool mousemove $row_x $row_y click 1
await_still
xdotool mousemove $row_x $row_y click 3
await_still
grab screen-menu
# Its entry, the menu standing at the top of the screen (taller than the room below the pointer):
# a place of the screen.
screen_places= xdotool mousemove 791 124 click 1
tone=$(window_named "^Tone curve$") || fail "Tone curve... showed no tone-curve window"
xdotool windowmove "$tone" 330 60
settle
eval "$(xdotool getwindowgeometry --shell "$tone")"
tx=$X ty=$Y
import -window "$tone" "$out/tone-curve.png" || fail "no screenshot of the tone-curve window"
grab tone-original
view tone-original
tat() { screen_places= xdotool mousemove $((tx + $1)) $((ty + $2)); }
# Preview, then a stroke across the curve: the view shows it at once.
tat 24 381 && xdotool click 1
await_still
tat 60 260 && sleep 0.2 && xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8; do tat $((60 + step * 30)) $((260 - step * 12 - (step % 2) * 30)); sleep 0.1; done
xdotool mouseup 1
await_still
import -window "$tone" "$out/tone-stroke.png"
settle
grab tone-preview
view tone-preview
[ "$(differing "$out/tone-original-view.png" "$out/tone-preview-view.png")" != 0 ] || fail "the stroke's preview changed nothing in the view"
# Equalize (the histogram shown with it), then OK: the job runs; Edit > Undo brings the view back.
tat 444 354 && xdotool click 1
await_still
import -window "$tone" "$out/tone-equalized.png"
tat 367 426 && xdotool click 1
settle
import -window "$tone" "$out/tone-after-ok.png"
grab tone-applied
view tone-applied
[ "$(differing "$out/tone-original-view.png" "$out/tone-applied-view.png")" != 0 ] || fail "OK changed nothing in the view"
open_menu 72 u || fail "the Edit menu did not open"
settle
grab tone-undone
view tone-undone
d=$(differing "$out/tone-original-view.png" "$out/tone-undone-view.png")
echo "the view after Undo against the original: pixels differing: $d"
[ "$d" = 0 ] || fail "Undo did not bring the original view back"
# Cancel closes the window.
if shown "^Tone curve$"; then
  tat 447 426 && xdotool click 1
  settle
fi
shown "^Tone curve$" && fail "Cancel left the tone-curve window open"
echo "tone curve: done"

# ---- the enlarged screen of the current screen (6058 beside the tabs)
row_x=813 row_y=184
xdotool mousemove $row_x $row_y click 1
settle
xdotool mousemove 730 539 click 1
enlarged=$(window_named "^Screen$") || fail "6058 showed no enlarged screen"
# It opens beside the page, away from the pointer; moved below the view's left part and pinned,
# so that the pointer may leave it.
xdotool mousemove 1000 620
await_still
xdotool windowmove "$enlarged" 330 390
await_still
eval "$(xdotool getwindowgeometry --shell "$enlarged")"
ex=$X ey=$Y ew=$WIDTH
screen_places= xdotool mousemove $((ex + ew - 14)) $((ey + 8)) click 1
settle
shown "^Screen$" || fail "the pinned enlarged screen closed"
import -window "$enlarged" "$out/enlarged.png" || fail "no screenshot of the enlarged screen"
grab enlarged-open
view enlarged-open
# The protect box (every shade), then a drag with the right button across the protect row from
# a tenth to the half of the shades takes those out.
screen_places= xdotool mousemove $((ex + 20)) $((ey + 117)) click 1
await_still
import -window "$enlarged" "$out/enlarged-window-all.png"
crop_row() { convert "$out/$1.png" -crop "$(in_frame 240x24+690+172)" +repage "$out/$1-row.png"; }
grab protect-all
crop_row protect-all
screen_places= xdotool mousemove $((ex + 45 + (ew - 50) / 10)) $((ey + 117)) mousedown 3
for f in 2 3 4 5; do screen_places= xdotool mousemove $((ex + 45 + (ew - 50) * f / 10)) $((ey + 117)); sleep 0.1; done
xdotool mouseup 3
await_still
import -window "$enlarged" "$out/enlarged-window-protected.png"
settle
grab enlarged-protected
view enlarged-protected
crop_row enlarged-protected
[ "$(differing "$out/protect-all-row.png" "$out/enlarged-protected-row.png")" != 0 ] ||
  fail "the list's row did not follow the protect row"
# The mark box: the marked shades in the mark colour over the view; the right drag across the
# mark row takes a part of them out, there too.
screen_places= xdotool mousemove $((ex + 20)) $((ey + 137)) click 1
settle
grab enlarged-marked
view enlarged-marked
[ "$(differing "$out/enlarged-open-view.png" "$out/enlarged-marked-view.png")" != 0 ] || fail "the marks did not show in the view"
screen_places= xdotool mousemove $((ex + 45 + (ew - 50) / 10)) $((ey + 137)) mousedown 3
for f in 2 3 4 5 6 7 8 9; do screen_places= xdotool mousemove $((ex + 45 + (ew - 50) * f / 10)) $((ey + 137)); sleep 0.1; done
xdotool mouseup 3
settle
import -window "$enlarged" "$out/enlarged-window-marked.png"
grab enlarged-mark-part
view enlarged-mark-part
[ "$(differing "$out/enlarged-marked-view.png" "$out/enlarged-mark-part-view.png")" != 0 ] ||
  fail "the view did not follow the mark row"
# The two boxes again: the marks and the protection go; unpinned, the window closes once the
# pointer leaves it.
screen_places= xdotool mousemove $((ex + 20)) $((ey + 137)) click 1
await_still
screen_places= xdotool mousemove $((ex + 20)) $((ey + 117)) click 1
screen_places= xdotool mousemove $((ex + ew - 14)) $((ey + 8)) click 1
await_still
screen_places= xdotool mousemove $((ex + ew / 2)) $((ey + 60))
await_still
screen_places= xdotool mousemove $((ex + ew / 2)) $((ey - 80))
await_still
shown "^Screen$" && fail "the unpinned enlarged screen stayed when the pointer left it"
echo "enlarged screen: done"

# ---- the protect-and-mark window (6056 beside the tabs)
settle
grab before-pm
view before-pm
crop_row before-pm
xdotool mousemove 705 539 click 1
pm=$(window_named "^Protect and mark$") || fail "6056 showed no protect-and-mark window"
xdotool mousemove 1000 620
await_still
xdotool windowmove "$pm" 330 380
await_still
eval "$(xdotool getwindowgeometry --shell "$pm")"
px=$X py=$Y pw=$WIDTH ph=$HEIGHT
import -window "$pm" "$out/pm.png"
# "Invert protect": every screen protected (the row shows it); "Invert mark": marked in the view.
pm_button() { screen_places= xdotool mousemove $((px + $1 * pw / 4)) $((py + ph - ${2})) click 1; await_input_handled; }
pm_button 1 50
import -window "$pm" "$out/pm-protect.png"
shown "^Protect and mark$" || fail "the window closed while the pointer was over it"
pm_button 1 18
import -window "$pm" "$out/pm-mark.png"
screen_places= xdotool mousemove $((px + pw / 2)) $((py + 30))
await_still
grab pm-inverted
view pm-inverted
crop_row pm-inverted
[ "$(differing "$out/before-pm-row.png" "$out/pm-inverted-row.png")" != 0 ] || fail "invert protect changed nothing in the row"
[ "$(differing "$out/before-pm-view.png" "$out/pm-inverted-view.png")" != 0 ] || fail "invert mark changed nothing in the view"
# Away from it, unpinned: it closes; opened again and pinned: it stays.
screen_places= xdotool mousemove $((px + pw / 2)) $((py + ph + 60))
await_still
shown "^Protect and mark$" && fail "the unpinned protect-and-mark window stayed when the pointer left it"
xdotool mousemove 705 539 click 1
pm=$(await_window "^Protect and mark$") || fail "6056 did not show the window again"
eval "$(xdotool getwindowgeometry --shell "$pm")"
screen_places= xdotool mousemove $((X + WIDTH - 14)) $((Y + 8)) click 1
await_still
screen_places= xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + 60))
await_still
shown "^Protect and mark$" || fail "the pinned protect-and-mark window closed when the pointer left it"
import -window "$pm" "$out/pm-pinned.png"
echo "protect and mark: done"
