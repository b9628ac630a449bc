#!/usr/bin/env bash
# The real program on a virtual X display: while a plug-in loads slowly the splash is shown,
# 562 x 258 and centred on the screen (screenshot against its reference); once the main window
# is up (with the list of new plug-ins), Help > About shows the About window (screenshot), and Escape closes it.
# Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, the slow plug-in, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/" || fail "the plug-in could not be installed"

splash_shown() {
  splash=$(windows | awk '$2 == 562 {print $1}' | head -n 1)
  [ -n "$splash" ]
}
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 100); do splash_shown && break; sleep 0.1; done
splash_shown || fail "no splash was shown"
eval "$(xdotool getwindowgeometry --shell "$splash")"
[ "$WIDTH" -eq 562 ] && [ "$HEIGHT" -eq 258 ] || fail "the splash is ${WIDTH} x ${HEIGHT}"
[ "$X" -eq $(((1024 - 562) / 2)) ] && [ "$Y" -eq $(((640 - 258) / 2)) ] || fail "the splash is at $X, $Y"
# The splash paints itself between the start-up steps: mapped (the window manager maps it when it
# has placed it) it may stay black for longer than the screen's rest takes to tell.
splash_drawn() { [ "$(import -window root -crop 562x258+$X+$Y +repage -format '%[fx:mean > 0.1]' info: 2>/dev/null)" = 1 ]; }
await_for 30 "the splash was shown but never drawn" splash_drawn
no_ping=1 shot splash

# The slow plug-in is new: the main window is ready once its list shows beside it.
frame_and_list() {
  top=$(windows | head -n 1)
  [ -n "$top" ] && [ "${top#* }" -gt 800 ] && xdotool search --onlyvisible --name "^New plug-ins$" >/dev/null 2>&1 &&
    frame=${top% *}
}
answer_until frame_and_list || fail "the main window was not shown"
xdotool windowfocus --sync "$frame"
about_shown() { about=$(windows | awk '$2 == 562 {print $1}' | head -n 1) && [ -n "$about" ]; }
for try in 1 2 3; do
  keys alt+h a
  about_shown && break
  keys Escape
done
about_shown || fail "Help > About showed no About window"
shot about
xdotool windowfocus --sync "$about" 2>/dev/null
keys Escape
about_shown && fail "Escape did not close the About window"
echo "ok"
