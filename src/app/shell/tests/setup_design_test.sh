#!/usr/bin/env bash
# The setup sheet beside an open design in the real program on a virtual X display: the cursor
# chosen on the general page and applied (with its key, the pointer resting on the design's
# view) is the one the view shows at once, read from the X server through XFixes.
# Arguments: the program, the design maker, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
views="$(dirname "$0")/../../views"
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
"$py" -c 'import ctypes.util, sys; sys.exit(not ctypes.util.find_library("Xfixes"))' ||
  { echo "skipped: libXfixes is not installed"; exit 77; }
start_with_design s.ziz
open_file "$design" || fail "no open dialog"
await_still
source "$(dirname "$0")/setup_settings.sh"
# The cursor the X server shows: "width height xhot yhot".
cursor() { "$py" "$views/tests/cursor_image.py" "$out/$1-cursor.ppm"; }
open_setup() {
  sheet=
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$frame"
    keys alt+e Up Return
    for _ in $(seq 1 30); do
      sheet=$(xdotool search --onlyvisible --name "^Setup$" 2>/dev/null | head -n 1)
      [ -n "$sheet" ] && break 2
      sleep 0.2
    done
    xdotool key Escape
  done
  [ -n "$sheet" ] || return 1
  # Moved right so that the design stays in sight: the page's places below are the sheet's
  # own ones shifted by dx.
  xdotool windowmove --sync "$sheet" 360 28
  dx=235
  await_still
}
click() { xdotool mousemove $(($1 + dx)) "$2" click 1; await_input_handled; }
choose() {
  with_popup click "$1" "$2"
  await_still
  xdotool key Home
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return
  await_still
}
apply() { click 726 446; await_input_handled; }

# Apply pressed with its key, the pointer staying where it is.
apply_by_key() {
  xdotool windowfocus --sync "$sheet" 2>/dev/null
  xdotool key alt+a
  await_still
}

# Over the design's view before anything changed.
view_x=120 view_y=200
xdotool mousemove --sync $((view_x + 5)) $((view_y + 5)) sleep 0.3 mousemove --sync "$view_x" "$view_y" sleep 0.5
before=$(cursor before) || fail "no cursor image: $before"
echo "over the design: cursor $before"
open_setup || fail "Edit > Setup… showed no setup sheet"
import -window root "$out/sheet-beside.png"
choose 338 183 2          # cursor: the thin cross hair
xdotool mousemove --sync "$view_x" "$view_y" sleep 0.5
apply_by_key
stored 'Cursor Type' 2 || fail "the cursor type was not stored ($(setting 'Cursor Type'))"
convert "$views/cursors/cursor_10041.xpm" -background black -flatten "$out/expected-cursor.ppm"
# The view redraws after Apply, with the wait cursor meanwhile.
for _ in $(seq 1 25); do
  after=$(cursor after) || fail "no cursor image: $after"
  differing=$(compare -metric AE -fuzz 5% "$out/expected-cursor.ppm" "$out/after-cursor.ppm" null: 2>&1)
  [ "$differing" = 0 ] && break
  sleep 0.2
done
echo "after Apply, the pointer kept over the view: cursor $after, pixels differing from the cross hair: $differing"
[ "$after" != "$before" ] && [ "$differing" = 0 ] || fail "the view does not show the applied cursor"

kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
