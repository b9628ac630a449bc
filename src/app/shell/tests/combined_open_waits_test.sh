#!/usr/bin/env bash
# The real program on a virtual X display under its window manager, File Open combining three
# grey TIFFs of 8000 x 8000: what comes from outside the window meanwhile waits for the combine
# or is refused with a word, and nothing ends the program or opens a design under it. The main
# window closed from the window manager during the combine shows information 69 in a box that
# holds nothing: the combine goes on and its design is written behind the box left open (three
# combines, one closed twice: one box); a second start handing over a small picture meanwhile
# gets its answer only once the combine has ended, the picture opened after the design; a file
# dragged from another program onto the main window as the combine goes on is refused with the
# same word, or, when it comes while the combine writes and no events are handled, opens after
# the design (or, when the window never answered the drag, the source gives it up and nothing
# reaches the program). Dropped after the combine, a file opens.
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
# Four combines, each of pictures of its own (a picture a combined design was made of stays in
# use while it is open).
pgmnoise -randomseed 7 8000 8000 2>/dev/null | pnmtotiff >"$pictures/a.tif" 2>/dev/null || fail "the TIFFs could not be made"
for n in b c d e f g h i j k l; do cp "$pictures/a.tif" "$pictures/$n.tif" || fail "the TIFFs could not be made"; done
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
  focus_window "$dialog" || fail "the Open dialog lost the keyboard"
  xdotool key Return
  # (a completion list that opened over the name field takes the first Return for itself)
  if ! poll 10 no_window_named "^Open$"; then
    focus_window "$dialog" && xdotool key Return
  fi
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

# The main window closed from the window manager (as its title bar's close box closes it) during
# a combine: refused with information 69, in a box that holds nothing: the combine goes on and
# its design is written and opened while the box is left open (a user who reads it takes
# seconds). Never a silent end: the program runs on after each step.
alive() { kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended $1"; }
wm_close() { python3 "$here/../../../testsupport/x11_close.py" --wm "$frame" || fail "the window manager was not asked to close"; }
info_boxes() { xdotool search --onlyvisible --name "^Information$" 2>/dev/null | wc -l; }
# refused_close FIRST SECOND THIRD [tick] [closes]: the combine of the three pictures, closed
# (twice when closes is 2) from the window manager; the box left open until the combined
# design FIRST.ziz is written and its progress gone, then 3 s more. A close after the combine
# is the user's own: it ends the program.
refused_close() {
  combine "$1" "$2" "$3" "${4:-}"
  wm_close
  # (a second close while the combine runs: the same box; the combine takes a few seconds)
  [ "${5:-1}" = 2 ] && sleep 0.3 && wm_close
  info=$(await_window "^Information$" 60) || fail "the close during the combine of $1 was not refused with a word"
  sleep 0.5 && import -window root "$out/close-refused-$1.png"
  alive "at the close during the combine of $1"
  await_for 180 "the combine of $1 stood still behind the box" test -s "$pictures/$1.ziz"
  await_for 180 "the progress stayed after the combine of $1" progress_gone
  sleep 3
  [ "$(info_boxes)" = 1 ] || fail "$(info_boxes) information boxes were shown for the closes during the combine of $1"
  xdotool search --onlyvisible --name "^Information$" | grep -qx "$info" || fail "the box went before it was answered"
  import -window root "$out/behind-the-box-$1.png"
  alive "behind the box"
  focus_window "$info" || fail "the information took no keys"
  xdotool key Return
  await_gone "$info"
  alive "after the box of the combine of $1"
}

# A second start hands its picture over during the first combine: it waits for its answer,
# which comes once the combine has ended.
combine a b c tick
"$program" "$spare/s.tif" >"$out/second.out" 2>&1 &
second=$!
wm_close
info=$(await_window "^Information$" 60) || fail "the close during the combine was not refused with a word"
sleep 0.5 && import -window root "$out/close-refused.png"
alive "at the close during the combine"
await_for 180 "the combine stood still behind the box" test -s "$pictures/a.ziz"
await_for 180 "the progress stayed after the combine" progress_gone
written=$(date -r "$pictures/a.ziz" +%Y-%m-%dT%H:%M:%S.%3N)
second_ended() { ! kill -0 "$second" 2>/dev/null; }
await_for 60 "the second start got no answer after the combine" second_ended
wait "$second"; status=$?
[ "$status" = 0 ] || fail "the second start ended with $status: $(cat "$out/second.out")"
handed=$(grep "a second start hands over $spare/s.tif" "$log" | head -n 1 | cut -d' ' -f1)
[ -n "$handed" ] && [[ ! "$handed" < "$written" ]] || fail "the hand-over ($handed) came before the combined design ($written)"
sleep 3
xdotool search --onlyvisible --name "^Information$" | grep -qx "$info" || fail "the box went before it was answered"
import -window root "$out/behind-the-box.png"
focus_window "$info" || fail "the information took no keys"
xdotool key Return
await_gone "$info"
alive "after the box"
# Again: closed once, and twice (one box).
refused_close d e f
refused_close g h i "" 2

# A file dropped as a combine goes on: one that comes while the display draws is refused with
# the same word; one that comes while the combine writes waits and opens after the design; when
# the window answered none of the drag's moves (the combine wrote all along), the source gives
# the drag up and nothing reaches the program.
combine j k l
drop_file 180
dropped_late=
if [[ "$drag" == *"ended copy"* ]]; then
  dropped_late=1
elif [[ "$drag" == *accepted* ]]; then
  info=$(await_window "^Information$" 180) || fail "the refused drop was not told in words"
  sleep 0.5 && import -window root "$out/drop-refused.png"
  xdotool key Return
fi
await_for 180 "combining gave no design j.ziz" test -s "$pictures/j.ziz"
await_for 180 "the progress stayed after the combine" progress_gone
alive "after the drop during the combine"
written=$(date -r "$pictures/j.ziz" +%Y-%m-%dT%H:%M:%S.%3N)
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
