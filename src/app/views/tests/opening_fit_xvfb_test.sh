#!/usr/bin/env bash
# A design window that opens maximised fits its repeat into the size it shows with: the real
# program on a virtual X display, one design opened and its window maximised, a second design
# opened (its window opens maximised too); the screen then equals the screen after View > One
# repeat, zoom box and rulers included. (It showed several repeats, fitted to the size the
# window had only while it was laid out.) Skips (77) without Xvfb, xdotool, xwd, netpbm or
# ImageMagick.
# Arguments: the program, the design maker, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 out=$3
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
begin_session xwd xwdtopnm pnmtopng compare
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" "$home/b.ziz" >/dev/null 2>&1 || { echo "the designs could not be made"; exit 1; }
view_x=247  # the View menu beside the maximised window's icon

start_program_on "$home/a.ziz"
open_file "$home/b.ziz" || fail "no open dialog for the second design"
# The window's own size reaches the view on its resize timer, after a first paint: the second
# rest cannot be taken before the view has rendered it.
settle
await_still
grab opened
xdotool windowfocus --sync "$frame"
open_menu "$view_x" p || fail "the View menu did not open"
settle
grab one-repeat
d=$(compare -metric AE "$out/opened.png" "$out/one-repeat.png" null: 2>&1)
echo "pixels differing between the opened window and one repeat: $d"
[ "$d" = 0 ] || fail "the maximised window did not open on one repeat ($out/opened.png, $out/one-repeat.png)"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
