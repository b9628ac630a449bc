# Sourced by the end-to-end scripts that drive a design window of the real program with the
# mouse and compare what it shows: after the tool checks (skip, 77, without Xvfb, xdotool,
# ImageMagick, python3, libXfixes or the DejaVu fonts) it starts the session of
# virtual_display.sh with the test's own plug-in folder. Needs $out (screenshots) and
# $references; defines fail, shot (the second bar and the design window against the
# reference) and cursor_is (the cursor the X server shows, read through XFixes).
checks_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$checks_dir/virtual_display.sh"
# Debian's python, whose ctypes reads the cursor through libXfixes.
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
for tool in Xvfb xdotool import compare convert identify "$py"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
"$py" -c 'import ctypes.util, sys; sys.exit(not ctypes.util.find_library("Xfixes"))' ||
  { echo "skipped: libXfixes is not installed"; exit 77; }
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }

mkdir -p "$out"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
# Screenshot $1 of the second bar and the design window, against its reference;
# VEYRA_WRITE_REFERENCES=1 writes the references anew, telling where each one changed.
shot() {
  await_still
  # A focused edit's cursor blinks and the references show none: taken again until it is off.
  until_cursor_off bar_as_reference "$1"
  echo "$1: pixels differing from the reference: $differing (screenshot $out/$1.png)"
  if [ "${VEYRA_WRITE_REFERENCES:-0}" = 1 ] && ! { [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ]; }; then
    # The screenshot becomes the reference; where the two differ is told for the review.
    changed=$(convert "$references/$1.png" "$out/$1.png" -compose difference -composite -threshold 12% \
      -format %@ info: 2>/dev/null)
    echo "$1: written anew, the pixels that changed lie in $changed"
    cp "$out/$1.png" "$references/$1.png"
    return 0
  fi
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "$1 differs from its reference"
}
bar_as_reference() {
  import -window root "$out/$1-full.png" || fail "no screenshot $1"
  convert "$out/$1-full.png" -crop "$(in_frame 920x505+0+50)" +repage "$out/$1.png"
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ]
}
# The cursor the server shows ($1) must become the view's cursor image $2 with its hotspot $3
# within five seconds: a redraw still running when the screen came to rest shows the wait
# cursor, and the cursor the drag asked for only after it.
cursor_is() {
  local views="$checks_dir/../app/views" end
  await_still
  convert "$views/cursors/cursor_$2.xpm" -background black -flatten "$out/$1-expected-cursor.ppm"
  expected="$(identify -format '%w %h' "$out/$1-expected-cursor.ppm") $3"
  end=$((${EPOCHREALTIME/./} + 5000000))
  while :; do
    shown=$("$py" "$views/tests/cursor_image.py" "$out/$1-cursor.ppm" 2>&1) || fail "no cursor image during $1: $shown"
    differing=$(compare -metric AE -fuzz 5% "$out/$1-expected-cursor.ppm" "$out/$1-cursor.ppm" null: 2>&1)
    [ "$shown" = "$expected" ] && [ "$differing" = 0 ] && break
    ((${EPOCHREALTIME/./} < end)) || break
    sleep 0.2
  done
  echo "$1: cursor $shown (expected $expected), pixels differing from cursor $2: $differing"
  [ "$shown" = "$expected" ] && [ "$differing" = 0 ] || fail "$1 does not show the cursor $2"
}
# Clicks the menu title at x $1 of the menu bar (waiting for its popup), then picks entry
# $2 by its mnemonic.
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The pointer at ($1, $2) of the main window $frame.
at() { xdotool mousemove --window "$frame" "$1" "$2"; await_input_handled; }
# The design window alone on the workspace, tiled to fill it, in the zoom mode "Zoom" at 100 %
# typed into the bar; its title then takes the keyboard from the zoom field.
tile_at_zoom_100() {
  menu 178 h
  at 405 63 && xdotool click 1 && await_input_handled && xdotool key Home Return && await_still
  at 305 63 && xdotool click --repeat 3 1 && await_still
  xdotool key ctrl+a && xdotool type 100 && xdotool key Return && await_still
  at 440 90 && xdotool click 1
}
