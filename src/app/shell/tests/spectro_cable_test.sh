#!/usr/bin/env bash
# The real program with a simulated SpectroFlash 600 whose cable is pulled and plugged back:
# the picture in the status bar follows the instrument without a menu opened (amber after the
# start, green once calibrated from it, grey while the cable is out, ready again once plugged
# back, amber after a power cycle), a second calibration's first box comes at once, and an
# instrument that is not ready says why instead of offering a calibration.
# Arguments: the program, the simulated instrument, a folder for screenshots.
set -uo pipefail
program=$1 peer=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"


# The lamp's colour in the main window's status bar (the pictures' brushes): green, amber or
# grey; its place on the screen in $lamp_x $lamp_y.
lamp() {
  local X Y WIDTH HEIGHT SCREEN pixels at
  eval "$(xdotool getwindowgeometry --shell "$frame" 2>/dev/null)"
  import -window root -crop "${WIDTH}x40+${X}+$((Y + HEIGHT - 40))" "$out/lamp.png" 2>/dev/null || return 1
  pixels=$(convert "$out/lamp.png" txt:- 2>/dev/null)
  at=$(grep -m1 -E "#(5AC85A|F0AA28|BEBEBE)" <<<"$pixels" | cut -d: -f1)
  [ -n "$at" ] && lamp_x=$((X + ${at%,*} + 3)) lamp_y=$((Y + HEIGHT - 40 + ${at#*,} + 3))
  if grep -q "#5AC85A" <<<"$pixels"; then
    echo green
  elif grep -q "#F0AA28" <<<"$pixels"; then
    echo amber
  else
    echo grey
  fi
}
lamp_is() { [ "$(lamp)" = "$1" ]; }
# await_lamp COLOUR LIMIT WHAT: the lamp turns COLOUR within LIMIT s, no menu opened.
await_lamp() { await_for "$2" "the picture was not $1 $3 (it is $(lamp))" lamp_is "$1"; }

box=
# Clicks the lamp; the box it opens in $box, the seconds it took in $took.
click_lamp() {
  local before start
  before=$(program_window_ids)
  lamp >/dev/null
  start=${EPOCHREALTIME/./}
  xdotool mousemove "$lamp_x" "$lamp_y" click 1
  box=$(await_new_window "$before" 150) || fail "the click on the picture showed no box"
  took=$(((${EPOCHREALTIME/./} - start) / 1000))
}
# Answers the box $box with KEY once it answers and has the keyboard; the next box it opens in
# $box (none when the program shows no further window).
answer_box() {
  local before
  before=$(program_window_ids)
  x11_ping "$box" 60 && focus_window "$box" || fail "the box did not take $1"
  xdotool key "$1"
  poll 10 window_gone "$box" || fail "the box stayed after $1"
  box=$(await_new_window "$before" 20)
}
box_shot() { import -window "$box" "$out/$1.png" 2>/dev/null; }

fresh_settings
start_program  # writes the settings of a fresh user
end_by_signal
tiles="$XDG_DATA_HOME/veyra/spectro" && mkdir -p "$tiles"
control="$out/control" && rm -f "$control" "$out/port" && mkfifo "$control"
"$peer" "$out/port" "$tiles" "--control=$control" &
peer_pid=$!
add_exit_step 'kill -TERM $peer_pid 2>/dev/null'
exec {control_fd}<>"$control"
await_file "$out/port" 5
port=$(cat "$out/port")
sed -i -e "s|Device%20Settings\\\\Lumetra%20Type=.*|Device%20Settings\\\\Lumetra%20Type=SF600|" \
  -e "s|Device%20Settings\\\\Lumetra%20Port=.*|Device%20Settings\\\\Lumetra%20Port=$port|" "$ini"
: >"$log"

start_program
await_log "Spectrophotometer SF600 on port $port ready !" 30
await_lamp amber 5 "after the start (an instrument not calibrated yet)"
click_lamp
box_shot first-calibration-step
answer_box Return  # the black trap
answer_box Return  # the white tile
[ -n "$box" ] || fail "no outcome of the calibration"
answer_box Return  # "Calibration successful."
await_lamp green 5 "after the calibration"

# The watcher measures without a pause meanwhile: the second calibration takes it at once.
click_lamp
((took < 1000)) || fail "the second calibration's first box took $took ms"
echo "the second calibration's first box: $took ms"
answer_box Escape  # the operator cancels
[ -n "$box" ] || fail "no outcome of the cancelled calibration"
answer_box Return
await_lamp amber 5 "after a cancelled calibration"

echo unplug >&"$control_fd"
await_lamp grey 5 "after the cable was pulled"
click_lamp
box_shot not-ready
answer_box Return
[ -z "$box" ] || fail "a calibration was offered for an instrument that is not there"
echo plug >&"$control_fd"
await_lamp green 10 "once the cable was plugged back (the stored calibration)"

echo restart >&"$control_fd"
box=$(await_window "^Spectrophotometer$") || fail "the lost calibration was not told"
answer_box Return
await_lamp amber 5 "after the instrument was switched off and on"
end_by_signal
problems=$(grep -E "Error[: ]" "$log" | head -n 3)
[ -z "$problems" ] || fail "the log tells: $problems"
grep -h -E "Spectrophotometer|spectrophotometer" "$log"

# The picture is right after every start, no menu opened.
for n in 1 2 3 4; do
  : >"$log"
  start_program
  await_lamp amber 15 "after start $n"
  end_by_signal
done
echo "ok"
