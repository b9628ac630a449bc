#!/usr/bin/env bash
# The real program with a simulated SpectroFlash 600 that measures only queued samples: the
# printer calibration dialog from the File menu takes three queued measurements into patches
# 1, 2 and 3 (their inner boxes turn from black to the measured greys, the fourth stays black)
# and Escape asks to save the changes. Screenshots in $out.
# Arguments: the program, the simulated instrument, the driver folder, a folder for screenshots.
set -uo pipefail
program=$1 peer=$2 drivers=$3 out=$4
source "$(dirname "$0")/../../../../app/shell/tests/xvfb_session.sh"
rm -f "$out"/*.png
export CUPS_SERVER="$home/no-cups.sock"
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"

# The colour of pixel ($2, $3) of the window $1 as "rrggbb".
pixel() {
  import -window "$1" "$out/pixel.png" 2>/dev/null
  convert "$out/pixel.png" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n 1
}

fresh_settings
start_program  # writes the settings of a fresh user
end_by_signal
queue="$home/queue" && : >"$queue"
mkdir -p "$home/peer-config"
rm -f "$out/port"
XDG_CONFIG_HOME="$home/peer-config" QT_QPA_PLATFORM=offscreen "$peer" "$out/port" "$queue" "$drivers" \
  >"$out/peer.out" 2>&1 &
peer_pid=$!
add_exit_step 'kill -TERM $peer_pid 2>/dev/null'
for _ in $(seq 1 200); do [ -s "$out/port" ] && break; sleep 0.1; done
port=$(cat "$out/port") || fail "the simulated instrument gave no port: $(cat "$out/peer.out")"
sed -i -e "s|Device%20Settings\\\\Lumetra%20Type=.*|Device%20Settings\\\\Lumetra%20Type=SF600|" \
  -e "s|Device%20Settings\\\\Lumetra%20Port=.*|Device%20Settings\\\\Lumetra%20Port=$port|" "$ini"
: >"$log"
start_program
for _ in $(seq 1 150); do grep -q "Spectrophotometer SF600 on port .* ready !" "$log" && break; sleep 0.1; done
grep -q "Success: Spectrophotometer SF600 on port $port ready !" "$log" ||
  fail "the spectrophotometer was not started: $(grep -i spectro "$log" | head -n 3)"

menu 20 b || fail "the File menu did not open"
win=$(window_named "^Printer calibration") || fail "no printer calibration dialog"
dialog=$win
xdotool windowsize "$dialog" 640 560
await_still
for row in 0 1 2 3; do
  [ "$(pixel "$dialog" 26 $((90 + 50 * row)))" = "000000" ] || fail "patch $((row + 1)) is not black before measuring"
done
n=0
for level in 20 50 80; do
  echo "$level" >>"$queue"
  n=$((n + 1))
  for _ in $(seq 1 300); do [ "$(cat "$queue.done" 2>/dev/null)" = "$n" ] && break; sleep 0.1; done
  [ "$(cat "$queue.done" 2>/dev/null)" = "$n" ] || fail "the instrument was not asked for sample $n"
done
await_still
import -window root "$out/measured.png"
colours=""
for row in 0 1 2; do
  c=$(pixel "$dialog" 26 $((90 + 50 * row)))
  [ -n "$c" ] && [ "$c" != "000000" ] || fail "patch $((row + 1)) was not measured ($c)"
  colours="$colours $c"
done
[ "$(pixel "$dialog" 26 240)" = "000000" ] || fail "patch 4 took a measurement"
[ "$(echo $colours | tr ' ' '\n' | sort -u | wc -l)" -eq 3 ] || fail "three levels gave the colours$colours"
[[ "$(xdotool getwindowname "$dialog")" == "Printer calibration *" ]] || fail "the caption lost its mark"

xdotool windowfocus --sync "$dialog"
xdotool key Escape
question=
for _ in $(seq 1 30); do
  question=$(windows | awk '$2 <= 800 {print $1}' | grep -v "^$dialog$" | head -n 1)
  [ -n "$question" ] && break
  sleep 0.2
done
[ -n "$question" ] || fail "Escape asked no question"
import -window root "$out/save-question.png"
xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key n
await_still
xdotool search --onlyvisible --name "^Printer calibration" >/dev/null 2>&1 && fail "the dialog stayed open"
echo "measured:$colours"
echo "ok"
