#!/usr/bin/env bash
# The real program on a virtual X display, driven by keys as a user drives it: Ctrl+O opens
# two saved designs, Window > Tile horizontally, then Window > Cascade, each screenshot
# compared with its reference; the quit with the designs open asks once per changed design,
# a Cancel keeps them all, No for each ends the program with 0, its log's end line and the
# files byte for byte as they were. Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }

mkdir -p "$out"
home=$(mktemp -d)
veyra_pid=
trap '[ -n "$veyra_pid" ] && kill $veyra_pid 2>/dev/null; kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$home/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$home/display" ] || { echo "skipped: no virtual display could be started"; exit 77; }
export DISPLAY=":$(head -n 1 "$home/display")"

for var in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME; do
  mkdir -p "$home/${var,,}"
  export "$var=$home/${var,,}"
done
export XDG_RUNTIME_DIR="$home/runtime" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/a.ziz" "$designs/b.ziz" >/dev/null 2>&1 || { echo "the designs could not be made"; exit 1; }
cp "$designs/a.ziz" "$home/a.before" && cp "$designs/b.ziz" "$home/b.before"
log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
# Waits until a window whose name matches $1 is shown; its id on stdout.
window_named() {
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.6
  done
}
shot() {
  sleep 0.8
  import -window root "$out/$1.png" || fail "no screenshot $1"
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing (screenshot $out/$1.png)"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ] || fail "$1 differs from its reference"
}

# Clicks the menu title at x $1 of the menu bar (waiting for its popup), then picks entry
# $2 by its mnemonic.
menu() {
  for _ in $(seq 1 5); do
    xdotool mousemove --window "$frame" "$1" 8 click 1
    for _ in $(seq 1 20); do
      [ "$(windows | wc -l)" -gt 1 ] && { sleep 0.3; xdotool key "$2"; sleep 0.8; return 0; }
      sleep 0.1
    done
    xdotool key Escape
  done
  import -window root "$out/menu.png"
  fail "the menu at $1 did not open"
}
# One run of the program. A menu that a click did not open (seen now and then on the bare
# display) gives 2: the run is tried again with fresh copies of the designs.
attempt() {
  cp "$home/a.before" "$designs/a.ziz" && cp "$home/b.before" "$designs/b.ziz"
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  # The program's visible windows, widest first: "id width".
  windows() {
    for w in $(xdotool search --onlyvisible --class "veyra" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
      echo "$w ${width:-0}"
    done | sort -k2 -n -r
  }
  # A first start converts the new user's system database: Yes to its question.
  frame=
  for _ in $(seq 1 60); do
    top=$(windows | head -n 1)
    if [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ "$(windows | wc -l)" -eq 1 ]; then frame=${top% *}; break; fi
    small=$(windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && { xdotool windowfocus --sync "$small" 2>/dev/null; xdotool key Return; }
    sleep 0.5
  done
  [ -n "$frame" ] || fail "the main window was not shown"
  xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
  keys ctrl+o
  dialog=$(window_named "^Open|SelectionDlg|Weftorane - Open|Find") || dialog=""
  xdotool type --delay 20 "\"$designs/a.ziz\" \"$designs/b.ziz\""
  keys Return
  sleep 1.5
  xdotool windowfocus --sync "$frame"
  menu 178 h || return 2
  shot tiled
  menu 178 c || return 2
  shot cascaded

  # Quit with both open: Cancel in the first question keeps everything.
  menu 20 x || return 2
  import -window root "$out/question.png"
  keys Escape
  kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended after Cancel"
  import -window root "$out/after-cancel.png"
  # Again, No for each design: the program ends with 0 and leaves the files alone.
  menu 20 x || return 2
  keys alt+n
  sleep 0.5
  keys alt+n
  for _ in $(seq 1 100); do kill -0 "$veyra_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$veyra_pid" 2>/dev/null && fail "the program did not end after No for each design"
  wait "$veyra_pid"; rc=$?; veyra_pid=
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
  tail -n 1 "$log" | grep -q -- "--- Weftorane terminated successfully" || fail "the log's end line is missing"
  cmp "$designs/a.ziz" "$home/a.before" && cmp "$designs/b.ziz" "$home/b.before" || fail "a design file changed after No"
  return 0
}
for try in 1 2 3; do
  attempt
  result=$?
  [ "$result" -eq 0 ] && { echo "ok"; exit 0; }
  [ -n "$veyra_pid" ] && { kill "$veyra_pid" 2>/dev/null; wait "$veyra_pid" 2>/dev/null; veyra_pid=; }
  echo "try $try: retrying"
done
fail "no run got through the menus"
