#!/usr/bin/env bash
# Designs whose names are no UTF-8 text (Latin-1 "x\351.ziz") in the real workstation on a
# virtual X display under its window manager, as the desktop entry opens them: the first start
# opens its design (the title names it as it is shown, its bytes that are no text as U+FFFD), a
# second start hands a file: address with %E9 to the running workstation, which opens that
# design too; Save tells why the design cannot be written under its name and offers Save As
# in the design's folder, under the shown name: the design goes there, the file it was opened
# from stays as it was; the recent files keep the design by its file: address and open it in the
# next run; a picture so named is imported into its own folder under the shown name. Screenshots
# in $out. Skips (77) without Xvfb or xdotool.
# Arguments: the program, the design maker, the build's plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/virtual_display.sh"
begin_session pnmtopng
use_plugins "$plugins" import tollimar kervask
designs="$home/designs" && mkdir -p "$designs"
x=$designs/$'x\351.ziz' y=$designs/$'y\351.ziz' r=$'\xef\xbf\xbd'  # U+FFFD
"$maker" "$designs/x.ziz" >/dev/null 2>&1 && mv "$designs/x.ziz" "$x" || fail "the design could not be made"
cp "$x" "$y"
kept=$(md5sum <"$x")

# The workstation started on x (as the desktop entry's "veyra %f" starts it).
"$program" "$x" >>"$out/program.out" 2>&1 &
veyra_pid=$!
decline_startup_questions
await_main_window || fail "the main window was not shown"
maximise_design_window
titled() { [[ "$(command xdotool getwindowname "$frame")" == *"$1"* ]]; }
poll 10 titled "x$r" || fail "the title does not name x$r: $(command xdotool getwindowname "$frame")"
import -window root "$out/opened.png"
echo "opened: $(command xdotool getwindowname "$frame")"

# A second start with the file: address of y hands it over; the workstation opens it.
"$program" "file://$designs/y%E9.ziz" >"$out/second.out" 2>&1
rc=$?
cat "$out/second.out"
[ "$rc" = 0 ] || fail "the second start ended with $rc"
await_log "a second start hands over"
maximise_design_window
poll 10 titled "y$r" || fail "the title does not name y$r: $(command xdotool getwindowname "$frame")"
import -window root "$out/handed-over.png"
echo "handed over: $(command xdotool getwindowname "$frame")"

# Save: the word why, then Save As in the design's folder under the shown name.
before=$(program_window_ids)
focus_window "$frame" && xdotool key ctrl+s
word=$(await_new_window "$before") || fail "Save said nothing"
import -window root "$out/save-word.png"
answer_window "$word" Return || fail "the word did not go"
dialog=$(await_new_window "$before") || fail "no Save As dialog"
import -window root "$out/save-as.png"
answer_window "$dialog" Return
saved=$designs/y$r.ziz
await_file "$saved"
await_input_handled
echo "saved as $(ls -b "$designs" | tr '\n' ' ')"
[ "$(md5sum <"$y")" = "$kept" ] || fail "the file the design was opened from changed"
[ "$(md5sum <"$x")" = "$kept" ] || fail "x changed"
[ -z "$(find "$XDG_RUNTIME_DIR" -name '*.ziz' -type f)" ] || fail "a design was written into the runtime folder"
poll 10 titled "y$r" || fail "the title after Save As: $(command xdotool getwindowname "$frame")"

# The recent files keep x by its file: address (a name of the run's own would not reach it in
# the next run), show it as the desktop does, and open it in the next run.
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
grep -a "File[0-9]=" "$ini"
grep -q "File[0-9]=file://$designs/x%E9.ziz" "$ini" || fail "the recent files do not hold x by its address"
kill -TERM "$veyra_pid" && wait "$veyra_pid"
launch_program
focus_window "$frame" || fail "the main window did not take the keyboard"
with_popup xdotool mousemove --window "$frame" 20 8 click 1
import -window root "$out/recent-files.png"
# x was opened first: its entry is the last, just above Exit (Up from the first entry goes
# round to Exit). Its number is also the key of Save as version 3.00, so it is not pressed.
last=$(grep -a "File[0-9]=." "$ini" | tail -n 1)
[[ "$last" == *"=file://$designs/x%E9.ziz" ]] || fail "x is not the last recent file: $last"
for k in Up Up Return; do xdotool key "$k" && await_input_handled; done
await_still
import -window root "$out/recent-chosen.png"
maximise_design_window
poll 10 titled "x$r" || fail "the recent entry did not open x: $(command xdotool getwindowname "$frame")"
import -window root "$out/recent-opened.png"

# A picture named so, handed over: imported into its own folder under the shown name.
ppmmake red 40 30 | pnmtopng >"$designs/"$'caf\351.png'
"$program" "$designs/"$'caf\351.png' >"$out/picture.out" 2>&1 &
picture=$!
await_file "$designs/caf${r}_png.ziz" 30
poll 30 eval "! kill -0 $picture 2>/dev/null" || { kill "$picture"; fail "the picture's start still waits"; }
wait "$picture" || fail "the picture's start: $(cat "$out/picture.out")"
await_input_handled
maximise_design_window
poll 10 titled "caf${r}_png" || fail "the picture's design is not shown: $(command xdotool getwindowname "$frame")"
import -window root "$out/picture-imported.png"
echo "the picture imported: $(ls -b "$designs" | tr '\n' ' ')"
echo "ok"
