#!/usr/bin/env bash
# Undo and redo of a real command in the real program on a virtual X display, driven by
# xdotool as a user drives it: a test command (a plug-in in the test's own plug-in folder) is
# started from its menu entry and, when it has one, confirmed in its dialog; Edit Undo and
# Edit Redo from the menu and by their keys (Ctrl+Z, Ctrl+Y) bring back exactly the view
# before and after the command; after three commands the third entry of the undo button's
# list undoes all three. Each screenshot of the view is compared with the one it must equal
# (`compare -metric AE`, no fuzz). Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, the plug-in, a folder for screenshots,
# then options for another command than "Shift shades":
#   --key K        its entry's key in the Test commands menu (s)
#   --dialog T     the title of the dialog that confirms it ("Shift shades")
#   --no-dialog    for a command that runs when it is picked
#   --share P      the least part of the view, in per cent, the command changes (50)
#   --no-lists     stop after undo and redo by menu and keys: no three commands, no lists
#   --design "W H DROP_MM KIND"  the design maker's size and drop ("60 40 0 none")
#   --escape S     Escape once the command shows that it works (the busy sign in the status
#                  bar), then every S seconds while it still shows: it stops the work, which
#                  keeps what it did so far
#   --reference F  the view after the command must equal the picture F exactly
#   --repeats N    N repeats typed into the zoom box before the command (its mode "Repeat"):
#                  a command that changes a thin line (a contour) changes its share of the
#                  view only with enough copies in it, and the first size fits one
set -uo pipefail
program=$1 maker=$2 oracle=$3 plugin=$4 out=$5
shift 5
key=s dialog_title="Shift shades" share=50 lists=1 design="60 40 0 none" escape= reference= repeats=
while [ $# -gt 0 ]; do
  case $1 in
    --key) key=$2 && shift 2 ;;
    --dialog) dialog_title=$2 && shift 2 ;;
    --no-dialog) dialog_title= && shift ;;
    --share) share=$2 && shift 2 ;;
    --no-lists) lists=0 && shift ;;
    --design) design=$2 && shift 2 ;;
    --escape) escape=$2 && shift 2 ;;
    --reference) reference=$2 && shift 2 ;;
    --repeats) repeats=$2 && shift 2 ;;
    *) echo "unknown option $1" && exit 2 ;;
  esac
done
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
cp "$plugin" "$VEYRA_PLUGIN_DIR/"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
# shellcheck disable=SC2086 # the design's four words
"$maker" "$home/a.ziz" $design || { echo "the design could not be made"; exit 1; }

differing() { compare -metric AE "$out/$1-view.png" "$out/$2-view.png" null: 2>&1; }
# Waits until the view equals the view of screenshot $2; the screenshot is $1.
expect_same() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.3
    grab "$1"
    d=$(differing "$1" "$2")
    [ "$d" = 0 ] && break
  done
  echo "$1: pixels differing from $2: $d"
  [ "$d" = 0 ] || fail "$1 does not show the view of $2 ($out/$1-view.png)"
}
# Whether screenshot $1 differs from every screenshot named after it in the command's share of
# the view.
differs_from_all() {
  local name=$1 other d
  shift
  for other in "$@"; do
    d=$(differing "$name" "$other")
    [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -gt $((vw * vh * share / 100)) ] || return 1
  done
}
# Waits until the view differs from every screenshot named after $1 and stays so; the
# screenshot is $1. A view that rests unchanged is waited on too: on a loaded machine the
# command's work may show only seconds after it was picked.
expect_new() {
  local name=$1 d= previous=
  shift
  for _ in $(seq 1 100); do
    sleep 0.3
    grab "$name"
    [ -n "$previous" ] && [ "$(differing "$name" "$previous")" = 0 ] && differs_from_all "$name" "$@" && break
    cp "$out/$name-view.png" "$out/$name-previous-view.png" && previous="$name-previous"
  done
  for other in "$@"; do
    d=$(differing "$name" "$other")
    echo "$name: pixels differing from $other: $d"
  done
  differs_from_all "$name" "$@" || fail "$name does not differ from each of $* ($out/$name-view.png)"
}
# busy: the status bar's first pane shows a running command's turning sign (coloured, where
# the bar's texts are black on grey); it is at a place of the main window in this display's
# fixed layout.
busy() {
  local n
  n=$(import -window root -crop "$(in_frame 22x16+6+557)" +repage png:- 2>/dev/null |
    convert - -colorspace HSL -channel G -separate -threshold 30% -format "%[fx:round(mean*w*h)]" info: 2>/dev/null)
  [ "${n:-0}" -gt 10 ]
}
# The test command from its menu (Alt+M, its key), confirmed in its dialog if it has one.
run_command() {
  xdotool windowfocus --sync "$frame"
  xdotool key alt+m && await_input_handled && xdotool key "$key"
  if [ -n "$dialog_title" ]; then
    dialog=$(await_window "^$dialog_title\$") || fail "the command's dialog was not shown"
    xdotool key Return
  fi
  if [ -n "$escape" ]; then
    # As a person does: Escape when the work shows, again while it goes on (a fixed wait from
    # the start missed a fill that was done before it).
    for ((i = 0; i < 400; i++)); do busy && break; done
    busy || fail "the command showed no busy sign"
    for _ in $(seq 1 20); do
      xdotool key Escape && sleep "$escape"
      busy || break
    done
  fi
  await_still
}
# Edit > $1 (u: Undo, r: Redo) from the menu bar.
edit_menu() {
  xdotool windowfocus --sync "$frame"
  xdotool key alt+e && await_input_handled && xdotool key "$1"
}
# The arrows of the main bar's undo and redo buttons, in this display's fixed layout, at places
# of the main window (the window manager's frame puts its inside off the screen's corner).
undo_arrow=(358 34) redo_arrow=(395 34)
# Opens the list of the button arrow at $1 $2, screenshot $4 of it, and picks its entry $3.
list_entry() {
  xdotool windowfocus --sync "$frame"
  with_popup xdotool mousemove --window "$frame" "$1" "$2" click 1 && await_still
  import -window root "$out/$4.png" 2>/dev/null
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return && xdotool mousemove 1000 620
}
# Key $1 in the design window: a click on its title takes the keyboard from the zoom field
# (whose line edit keeps Ctrl+Z for its own text).
keys() {
  xdotool windowfocus --sync "$frame"
  xdotool mousemove $((vx + 60)) $((vy - 30)) click 1 && await_still
  xdotool mousemove 1000 620 key "$1"
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
# The design window shows once its view shows the design's tinted pixels.
await_still
for try in $(seq 1 50); do
  [ "$try" = 1 ] || sleep 0.3
  grab opened
  "$oracle" locate "$out/opened.png" 120 200 >"$out/view-rect" 2>/dev/null && break
done
read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
echo "the view is ${vw} x ${vh} at ${vx}, ${vy}"
if [ -n "$repeats" ]; then
  xdotool mousemove --window "$frame" 300 63 click --repeat 3 1 && await_still
  xdotool key ctrl+a && xdotool type --delay 20 "$((repeats * 100))" && xdotool key Return
  # The design window's title takes the keyboard back from the zoom box.
  xdotool mousemove $((vx + 60)) $((vy - 30)) click 1
fi
# The pointer away from the view and the bars.
xdotool mousemove 1000 620
await_still
grab before

run_command
expect_new after before
if [ -n "$reference" ]; then
  d=$(compare -metric AE "$reference" "$out/after-view.png" null: 2>&1)
  echo "after: pixels differing from the reference: $d"
  [ "$d" = 0 ] || fail "the view after the command is not the reference $reference ($out/after-view.png)"
fi
edit_menu u
expect_same undone-by-menu before
keys ctrl+y
expect_same redone-by-key after
keys ctrl+z
expect_same undone-by-key before
edit_menu r
expect_same redone-by-menu after
if [ "$lists" = 0 ]; then
  kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
  echo "ok"
  exit 0
fi

run_command
expect_new second before after
run_command
expect_new third before after second
# The undo button's list holds the three commands; its third entry undoes all three.
list_entry "${undo_arrow[@]}" 3 undo-list
[ -s "$out/undo-list.png" ] || fail "no screenshot of the undo list"
expect_same undone-by-list before
# The redo button's list: its second entry redoes the two newest undone, the first and second.
list_entry "${redo_arrow[@]}" 2 redo-list
expect_same redone-by-list second
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
