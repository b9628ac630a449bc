#!/usr/bin/env bash
# The real program on a virtual display: File > Printer calibration... opens the dialog on the
# 1331 patches, the first selected, the caption marked; Ctrl+I imports a typed measurement
# text at the selection; Save As writes the own profile (after the additional information),
# which iccdump reads; Ctrl+O opens it again with the same patches and no mark; Print with the
# page list "1" on the RGB file printer leaves one TIFF of the page. Screenshots in $out.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/../../../../app/shell/tests/xvfb_session.sh"
rm -f "$out"/*.png
# No spooler queues: a scheduler that is not there lists none, at once.
export CUPS_SERVER="$home/no-cups.sock"
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
prints="$XDG_DATA_HOME/Weftorane/Pattern"

start() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  answer_until frame_alone || fail "the main window was not shown"
}
# The window whose name matches $1, waited for; its id in $win.
await() { win=$(await_window "$1") || fail "no window \"$1\""; }
name_of() { xdotool getwindowname "$1" 2>/dev/null; }
# Types path $2 over the name in the shown file dialog named $1 and confirms it.
type_path() { xdotool key ctrl+a; type_file_name "$1" "$2"; await_input_handled; }
# The gamut question Save As asks: the program's small window beside the dialog, its id in $small.
gamut_question() { small=$(windows | awk '$2 <= 800 {print $1}' | grep -v "^$dialog$" | head -n 1) && [ -n "$small" ]; }
page_printed() { ls "$prints"/*.tif >/dev/null 2>&1; }

fresh_settings
start
grep -q 'Print%20Header%20Settings\\Directory=' "$ini" || fail "no print settings in $ini"
texts="$home/texts" && mkdir -p "$texts"
{
  echo "CGATS.17"
  echo "BEGIN_DATA"
  for i in $(seq 1 12); do printf '%d\tP%d\t%d.5\t%d\t-%d\n' "$i" "$i" $((20 + 5 * i)) $((30 - 4 * i)) "$i"; done
  echo "END_DATA"
} >"$texts/measured.txt"

menu 20 b || fail "the File menu did not open"
await "^Printer calibration"
dialog=$win
xdotool windowsize "$dialog" 640 560
await_still
import -window root "$out/calibration-new.png"
# The new grid is untouched: no mark.
[[ "$(name_of "$dialog")" == "Printer calibration" ]] || fail "caption \"$(name_of "$dialog")\" after opening"

xdotool key ctrl+i
await "^Open$"
type_path "^Open$" "$texts/measured.txt"
import -window root "$out/calibration-imported.png"
# The selection moved past the 12 samples; back at the first patch the list shows what Open
# must give again.
xdotool mousemove --window "$dialog" 300 200 click 1
await_still
xdotool key Home
await_still
import -window "$dialog" "$out/list-imported.png"

xdotool windowfocus --sync "$dialog"
xdotool key alt+f
await_still
xdotool key a  # Save As
await "^Additional information$"
xdotool type --delay 15 "Proofer"
xdotool key Tab
xdotool type --delay 15 "Cotton"
xdotool key Return
await "^Save As$"
type_path "^Save As$" "$home/Press.icm"
# The gamut question: No.
await_for 60 "Save As asked no gamut question" gamut_question
answer_window "$small" n || fail "the gamut question took no answer"
await_for 60 "Save As wrote no profile" test -s "$home/Press.icm"
await_input_handled "$dialog"
iccdump "$home/Press.icm" >"$out/iccdump.txt" 2>&1 || fail "iccdump cannot read the profile"
[[ "$(name_of "$dialog")" == "Printer calibration - $home/Press.icm" ]] || fail "caption \"$(name_of "$dialog")\" after Save As"

xdotool windowfocus --sync "$dialog"
xdotool key ctrl+n
await_still
xdotool key ctrl+o
await "^Open$"
type_path "^Open$" "$home/Press.icm"
import -window root "$out/calibration-reopened.png"
import -window "$dialog" "$out/list-reopened.png"
differing=$(compare -metric AE -fuzz 5% "$out/list-imported.png" "$out/list-reopened.png" "$out/list-diff.png" 2>&1 >/dev/null)
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 50 ] || fail "the reopened patches differ from the imported ones ($differing pixels)"
[[ "$(name_of "$dialog")" == "Printer calibration - $home/Press.icm" ]] || fail "caption \"$(name_of "$dialog")\" after Open"

xdotool windowfocus --sync "$dialog"
xdotool key ctrl+p
await "^Print calibration pages$"
pages=$win
xdotool key alt+g
await_still
xdotool type --delay 15 "1"
import -window root "$out/calibration-print.png"
xdotool key Return
await_for 60 "the print left no page in $prints" page_printed
tiffs=$(ls "$prints"/*.tif 2>/dev/null | wc -l)
[ "$tiffs" -eq 1 ] || fail "$tiffs TIFF files in $prints: $(ls "$prints" 2>&1)"
tiffinfo "$(ls "$prints"/*.tif)" >"$out/tiffinfo.txt" 2>&1 || fail "the page is no TIFF"

# The page is written before the print has ended: Escape once the program handles input again
# and its windows are at rest; the dialog then goes (within seconds on a loaded machine).
await_input_handled "$dialog"
await_still
xdotool windowfocus --sync "$dialog"
xdotool key Escape
await_no_window "^Printer calibration" "Escape did not close the dialog" 15
echo "ok"
