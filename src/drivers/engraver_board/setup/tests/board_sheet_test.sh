#!/usr/bin/env bash
# veyra-board on a virtual display against vorn-sim with two boards (card 1 inactive), driven by
# the X pointer and keyboard (xdotool): the list shows one board; on card 0's sheet "Is plotter"
# ticked and OK with a wrong code writes nothing to the board's key, with the right code the
# fourteen values and a restart; Cancel asks nothing; on the Test page the progress window follows
# the restarted board's download, a wrong code keeps the login and says so, the right one shows the pages
# and General's Get the board's serial; keys typed into the console reach the board, Escape and
# Enter stop and run the log. Screenshots of the
# Advanced page, the login, the General page and the console must equal their references (within
# a fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: veyra-board, vorn-sim, the library folder, a folder for the log and screenshots,
# the references of the Advanced page, the login, the General page and the console.
set -uo pipefail
board=$1 sim=$2 libs=$3 out=$4 advanced_picture=$5 login_picture=$6 general_picture=$7 console_picture=$8
pending_picture=$9
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion VEYRA_BOARD_SOCKET=$home/board.sock LD_LIBRARY_PATH=$libs
# The program beside an installation hive of its own, which holds the access code's setting as
# --digest prints it.
mkdir -p "$home/inst/bin" "$home/inst/share/veyra"
cp "$board" "$home/inst/bin/veyra-board"
board=$home/inst/bin/veyra-board
echo s3rvice | "$board" --digest >"$home/inst/share/veyra/machine.ini" || fail "no access code setting"
log=$home/sim.log
# The operating hours answer 3 s late, for the tab clicked while the Basic page's Get waits.
"$sim" --socket "$home/board.sock" --boards 2 --inactive 1 --log "$log" --slow 0x80002010:3000 >"$home/sim.out" 2>&1 &
sim_pid=$!
add_exit_step "kill $sim_pid 2>/dev/null"
for _ in $(seq 1 50); do grep -q ready "$home/sim.out" && break; sleep 0.1; done

listed=$("$board")
[ "$listed" = "card 0: board 0x00000100" ] || fail "veyra-board listed '$listed'"

at() { xdotool mousemove --window "$wid" "$1" "$2" sleep 0.2 click 1; await_still; }
shot() {
  xdotool mousemove 1000 630  # no hover marks, no tips
  await_still
  import -window "${shot_window:-$wid}" "$out/$2"
  # VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && { cp "$out/$2" "$1"; return; }
  differing=$(compare -metric AE -fuzz 2% "$1" "$out/$2" null: 2>&1)
  [ "$differing" = 0 ] || fail "$differing pixels differ from $1 (see $out/$2)"
}
open_sheet() {
  "$board" --card 0 >"$out/board.log" 2>&1 &
  veyra_pid=$!
  wid=$(await_window "^Engraver board 0 Properties$") || fail "no property sheet"
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  await_still
}
ended() {
  for _ in $(seq 1 50); do kill -0 "$veyra_pid" 2>/dev/null || { veyra_pid=; return 0; }; sleep 0.1; done
  return 1
}
key_writes() { grep -c ' 0x00000005 ' "$log"; }
restarts() { grep -c ' 0x00000003 ' "$log"; }
answer_code() {  # types $1 into "Type in password" and presses OK with Return
  local dialog
  dialog=$(await_window "^Type in password$") || fail "no access code dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool type --delay 30 "$1"
  xdotool key Return; await_still
}

# Advanced: "Is plotter" ticked, OK, a wrong code: the error box, nothing written.
open_sheet
at 191 240
shot "$advanced_picture" advanced.png
at 283 577
answer_code guess
await_still
xdotool key Return; await_still  # the error box
ended || fail "the sheet stayed after the error box"
[ "$(key_writes)" = 0 ] || fail "a wrong code wrote the board's key"
# The right code: fourteen values and a restart.
open_sheet
at 191 240
at 283 577
answer_code s3rvice
ended || fail "the sheet stayed after OK"
[ "$(key_writes)" = 14 ] || fail "$(key_writes) values written, not 14"
[ "$(restarts)" = 1 ] || fail "the board was not restarted"
# Cancel asks nothing and writes nothing.
open_sheet
at 191 240
at 369 577
ended || fail "Cancel asked something"
[ "$(key_writes)" = 14 ] || fail "Cancel wrote the board's key"

# Test: the board restarted above is still loading its software: the progress window follows it
# and closes itself. Then a wrong code keeps the login; the right one opens the pages; General's
# Get; Axis Move and Stop; the Drum page's IPG check; the UCB console and log, which tell a board
# that goes away.
open_sheet
at 118 24
window_named "^(Connecting to hardware|Downloading software)\.\.\.$" >/dev/null || fail "no progress window"
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name "^(Connecting to hardware|Downloading software)" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^(Connecting to hardware|Downloading software)" >/dev/null 2>&1 &&
  fail "the progress window stayed after the download"
at 270 444; xdotool type --delay 30 "guess"; at 271 472
shot "$login_picture" login.png
at 270 444; xdotool type --delay 30 "s3rvice"; at 271 472
await_still
at 92 320
shot "$general_picture" general.png

# Basic: while the operating hours' Get waits for the late answer, a click on the IO tab shows
# the IO page at once, its buttons greyed (the click waited for the answer before).
at 470 140
xdotool mousemove --window "$wid" 295 367 click 1 sleep 0.3 mousemove --window "$wid" 470 192 click 1 \
  sleep 0.6 mousemove 1000 630
import -window "$wid" "$out/pending.png"
if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then
  cp "$out/pending.png" "$pending_picture"
else
  differing=$(compare -metric AE -fuzz 2% "$pending_picture" "$out/pending.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$differing pixels differ from $pending_picture (see $out/pending.png)"
fi
sleep 3
await_still
at 470 80

# Axis: Move, then Stop ends it (two moves asked of the board, the second with the stop flag)
# and the page tells success. The pages sit in a scroll area: scrolled down, the tabs Axis,
# Drum and, after the tab bar's own arrows, UCB come into sight.
# Thirty clicks on the scroll arrow, a tenth of a second apart.
xdotool mousemove --window "$wid" 485 536 click --repeat 30 --delay 100 1
await_still
moves() { grep -c ' 0x80002804 ' "$log"; }
at 469 342
before=$(moves)
at 284 245
at 284 273
# The moves reach the board through its connection: its log is waited for.
poll 30 eval '[ $(($(moves) - before)) -ge 2 ]'
await_still
[ $(($(moves) - before)) = 2 ] || fail "Move and Stop asked $(($(moves) - before)) axis moves of the board, not 2"
# Drum: the IPG check at full output with one sample a prescaler writes its log as it goes:
# the header and one line for each of the 20 prescalers.
at 469 395
at 399 172
type_to "^Open$" "$home/drum.csv"
xdotool key Return; await_still
field() { xdotool mousemove --window "$wid" "$1" "$2" click --repeat 3 1 sleep 0.2 key ctrl+a sleep 0.1 type --delay 20 -- "$3"; }
field 216 200 100
field 216 228 1
field 216 256 1000
at 85 284
for _ in $(seq 1 300); do [ "$(wc -l <"$home/drum.csv" 2>/dev/null || echo 0)" -ge 21 ] && break; sleep 0.2; done
[ "$(wc -l <"$home/drum.csv" 2>/dev/null || echo 0)" = 21 ] || fail "the drum check wrote $(wc -l <"$home/drum.csv") lines, not 21"
grep -q '^1000;0;5000;' "$home/drum.csv" || fail "the drum check's first line is not output 1000, prescaler 0"
# UCB: the console and the logging windows; a board that goes away is told in both captions.
xdotool mousemove --window "$wid" 466 525 click --repeat 6 --delay 100 1
at 470 475
at 141 249
console=$(window_named "^NIOS Console$") || fail "Show NIOS Console showed no console"
xdotool windowmove "$console" 0 330
at 341 249
logging=$(window_named "^NIOS Logging$") || fail "Show NIOS Logging showed no log"
xdotool windowmove "$logging" 620 330
# Keys typed into the console go to the board one by one; the board echoes them.
console_writes() { grep -c ' 0x80003c20 ' "$log"; }
xdotool windowfocus --sync "$console" 2>/dev/null
xdotool type --delay 60 "ab"
for _ in $(seq 1 30); do [ "$(console_writes)" -ge 2 ] && break; sleep 0.1; done
[ "$(console_writes)" = 2 ] || fail "the console sent $(console_writes) typed keys to the board, not 2"
await_still
shot_window=$console shot "$console_picture" console.png
# The log's Escape stops it (its caption says so), Enter runs it again.
xdotool windowfocus --sync "$logging" 2>/dev/null
xdotool key Escape
window_named "^NIOS Logging \(Break\)$" >/dev/null || fail "Escape did not stop the log"
xdotool key Return
window_named "^NIOS Logging$" >/dev/null || fail "Enter did not run the log again"
# A .pof chosen through Load file... and flashed: the board is asked once, with the whole file.
xdotool mousemove --window "$wid" 487 43 click --repeat 30 --delay 100 1
head -c 3000 /dev/urandom >"$home/firmware.pof"
at 84 182
type_to "^Open$" "$home/firmware.pof"
xdotool key Return; await_still
at 241 182
# The flash reaches the board through its connection, later on a loaded machine: its log is
# waited for, then the program left to rest before the count.
poll 60 grep -q ' 0x80003c14 3000' "$log"
await_still
flashes=$(grep -c ' 0x80003c14 3000' "$log")
[ "$flashes" = 1 ] || fail "Flash asked the board $flashes times with the 3000-byte file, not once"
kill "$sim_pid"
window_named "^NIOS Console \(Connection lost\)$" >/dev/null || fail "the console did not tell the lost board"
window_named "^NIOS Logging \(Connection lost\)$" >/dev/null || fail "the log did not tell the lost board"
xdotool key --window "$wid" Escape 2>/dev/null
kill "$veyra_pid" 2>/dev/null
exit 0
