#!/usr/bin/env bash
# The real program on a virtual X display, File Open combining three grey TIFFs of 8000 x 8000:
# what comes from outside the window meanwhile waits for the combine or is refused with a word,
# and nothing ends the program or opens a design under it. The main window's close box
# (WM_DELETE_WINDOW) during the combine shows information 69 and the program goes on to open the
# combined design; a second start handing over a small picture meanwhile (while the information
# is up) gets its answer only once the combine has ended, the picture opened after the design; a
# file dragged from another program onto the main window as the combine goes on is refused with
# the same word, or, when it comes while the combine writes and no events are handled, opens
# after the design (or, when the window never answered the drag, the source gives it up and
# nothing reaches the program). Dropped after the combine, a file opens.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm, python3 or fonts.
# Arguments: the program, the folder of the program's plug-ins, a folder for screenshots, the
# file drag source program.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 dragger=$4
here=$(cd "$(dirname "$0")" && pwd)
for tool in pgmnoise pnmtotiff python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$here/xvfb_session.sh"
for p in import tollimar; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
pictures="$home/pictures" spare="$home/spare" && mkdir -p "$pictures" "$spare"
for n in a b c; do
  pgmnoise -randomseed 7 8000 8000 2>/dev/null | pnmtotiff >"$pictures/$n.tif" 2>/dev/null ||
    fail "the TIFFs could not be made"
done
for n in s t; do
  pgmnoise -randomseed 3 64 48 2>/dev/null | pnmtotiff >"$spare/$n.tif" 2>/dev/null || fail "the small TIFFs could not be made"
done

# The progress bar's filled part: pixels of Fusion's highlight blue in the status bar.
progress_shown() {
  local x y w h
  read -r x y w h <<<"$(place_of "$frame")"
  import -window root -crop "${w}x24+$x+$((y + h - 24))" +repage "$out/progress.png" 2>/dev/null
  [ "$(convert "$out/progress.png" -fx 'b > 0.55 && r < 0.4 ? 1 : 0' -format '%[fx:mean*w*h]' info:)" -gt 20 ]
}

add_exit_step 'cp "$log" "$out/program.log" 2>/dev/null'
start_fresh
# Ctrl+O, the pictures $1 $2 $3 chosen with the combine box ticked ($4 "tick": the box is
# clicked; the dialog keeps it for the next open); returns once the dialog has gone: the combine
# runs then, and no event is handled before it shows its progress.
combine() {
  focus_window "$frame" || fail "the main window did not take the keyboard"
  keys ctrl+o
  dialog=$(await_window "^Open$") || fail "Ctrl+O showed no open dialog"
  type_to "^Open$" "$pictures/"
  keys Return
  type_to "^Open$" "\"$1.tif\" \"$2.tif\" \"$3.tif\""
  await_for 30 "the dialog did not take the names" dark_at 34 14 304 327
  await_still
  [ "${4:-}" = tick ] && keys alt+c && await_still
  xdotool key Return
  await_no_window "^Open$" "the Open dialog stayed"
}
progress_gone() { ! progress_shown; }

# The drag source beside the main window, below it: t.tif dragged from it onto the design area.
"$dragger" "$spare/t.tif" >"$out/dragger.out" 2>&1 &
dragger_pid=$!
add_exit_step "kill $dragger_pid 2>/dev/null"
await_for 30 "the drag source was not shown" grep -q '^shown' "$out/dragger.out"
# drop_file [LIMIT]: the drag, awaited until its source tells its end (LIMIT s, 30: a source whose
# drop the target took waits for the target's answer, which a busy target gives only once it
# handles events again); the drag's lines of the source in $drag.
drop_file() {
  local n=$(wc -l <"$out/dragger.out")
  xdotool mousemove 975 612 sleep 0.2 mousedown 1 sleep 0.2
  for p in "900 560" "700 450" "500 350" "400 300" "402 301"; do xdotool mousemove $p sleep 0.3; done
  # (the target answers the last position before the release drops)
  xdotool sleep 0.8 mouseup 1
  drag_ended() { drag=$(tail -n +$((n + 1)) "$out/dragger.out") && [[ "$drag" == *ended* ]]; }
  await_for "${1:-30}" "the drag did not end" drag_ended
}

# The main window's close box during the combine: refused with information 69, which holds the
# combine while it is up.
combine a b c tick
python3 "$here/../../../testsupport/x11_close.py" "$frame" || fail "the close box could not be pressed"
info=$(await_window "^Information$") || fail "the close during the combine was not refused with a word"
# (the status bar's busy picture turns meanwhile: the screen does not rest)
sleep 0.5 && import -window root "$out/close-refused.png"
kill -0 "$veyra_pid" 2>/dev/null || fail "the close ended the program under the combine"
# A second start hands its picture over meanwhile: it waits for its answer.
"$program" "$spare/s.tif" >"$out/second.out" 2>&1 &
second=$!
sleep 4
kill -0 "$second" 2>/dev/null || fail "the second start was answered under the combine: $(cat "$out/second.out")"
grep -q "a second start hands over" "$log" && fail "the handed-over file was opened under the combine"
# (gone, the information lets the combine on, which may hold the events: its Return not awaited)
focus_window "$info" || fail "the information took no keys"
xdotool key Return
# A file dropped as the combine goes on: one that comes while the display draws is refused with
# the same word; one that comes while the combine writes waits and opens after the design; when
# the window answered none of the drag's moves (the combine wrote all along), the source gives
# the drag up and nothing reaches the program.
drop_file 180
dropped_late=
if [[ "$drag" == *"ended copy"* ]]; then
  dropped_late=1
elif [[ "$drag" == *accepted* ]]; then
  info=$(await_window "^Information$" 180) || fail "the refused drop was not told in words"
  sleep 0.5 && import -window root "$out/drop-refused.png"
  xdotool key Return
fi
await_for 180 "combining gave no design a.ziz" test -s "$pictures/a.ziz"
await_for 180 "the progress stayed after the combine" progress_gone
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
written=$(date -r "$pictures/a.ziz" +%Y-%m-%dT%H:%M:%S.%3N)
# The handed-over picture opens after the combined design; the second start gets its answer then.
second_ended() { ! kill -0 "$second" 2>/dev/null; }
await_for 60 "the second start got no answer after the combine" second_ended
wait "$second"; status=$?
[ "$status" = 0 ] || fail "the second start ended with $status: $(cat "$out/second.out")"
handed=$(grep "a second start hands over $spare/s.tif" "$log" | head -n 1 | cut -d' ' -f1)
[ -n "$handed" ] && [[ ! "$handed" < "$written" ]] || fail "the hand-over ($handed) came before the combined design ($written)"
await_still
import -window root "$out/combined.png"
# After the combine a dropped file opens as File Open opens it (the late drop opened already).
[ -n "$dropped_late" ] || drop_file
[[ "$drag" == *"ended copy"* ]] || fail "the drop after the combine was refused"
await_for 60 "the dropped file did not open" test -s "$spare/t_tif.ziz"
opened=$(date -r "$spare/t_tif.ziz" +%Y-%m-%dT%H:%M:%S.%3N)
[[ ! "$opened" < "$written" ]] || fail "the dropped file ($opened) opened before the combined design ($written)"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
await_still
import -window root "$out/dropped.png"
echo "ok"
exit 0
