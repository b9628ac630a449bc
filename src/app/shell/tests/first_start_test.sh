#!/usr/bin/env bash
# A fresh user's first start of the real program on a virtual display: the main window comes
# up without a single message box (no database question, no missing user images, no help map
# warning), the data folder holds the program's help map, user images and default CMYK
# profile, and the log tells no error. A second start keeps what the user's folder holds.
# Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"
data="$XDG_DATA_HOME/Weftorane"

# Whether window $1 is the splash, which a slow first start (the database made) keeps up.
is_splash() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q SPLASH; }
# The first small window that is neither the splash nor the main window (which a loaded
# machine may show at its first, smaller size for a moment), nor gone since the search (the
# splash closing between the search and the look at its type).
message_box() {
  local w
  for w in $(windows | awk '$2 <= 800 {print $1}'); do
    is_splash "$w" || [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Veyra ] || window_gone "$w" || { echo "$w"; return; }
  done
}
# Starts the program and waits up to 30 s for its main window; any small window on the way
# but the splash is a message box: its screenshot is kept and the test fails.
first_window() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  for _ in $(seq 1 60); do
    small=$(message_box)
    if [ -n "$small" ]; then
      import -window root "$out/message.png" 2>/dev/null
      fail "a message box was shown: $(xdotool getwindowname "$small" 2>/dev/null) (screenshot $out/message.png)"
    fi
    frame_alone && return 0
    sleep 0.5
  done
  fail "the main window was not shown"
}
stop() {
  kill -TERM "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

first_window
# Messages shown after the main window come from the first rounds of its event loop (queued
# calls) or its timers: the program has gone round and has no timer left that is due soon.
await_still
frame_alone || fail "a window beside the main window was shown (screenshot $out/first-start.png)"
import -window root "$out/first-start.png"
for f in Help.txt UserImages.bmp "CMYK Trevo Default 2.10.icm" "CMYK Trevo Default 2.10 licence.txt" \
  "CMYK Trevo Pigment.icm" sRGB.icm lcmsxyzi.icm; do
  [ -s "$data/$f" ] || fail "the data folder has no $f"
done
errors=$(grep -c -E "Error[: ]" "$log")
[ "$errors" -eq 0 ] || fail "the log tells $errors errors: $(grep -E "Error[: ]" "$log" | head -n 3)"
stop

# The user's own help map stays as it is.
printf '1\nOwn.chm 1 2\n' >"$data/Help.txt"
first_window
stop
[ "$(sed -n 2p "$data/Help.txt")" = "Own.chm 1 2" ] || fail "the user's help map was replaced"
echo "ok"
