# Sourced by the end-to-end scripts that run the real program on a virtual X display.
# start_virtual_display HOME: an Xvfb of 1024 x 640 (or of the screens $xvfb_screens names:
# "-screen 0 1024x640x24 -screen 1 800x600x24") that picks a free display and tells its
# number once it accepts clients; DISPLAY is set and xvfb_pid names it; exit 77 when none
# can be started. -noreset: an X server resets when its last client leaves, and a program
# started again at that moment cannot connect (Qt then aborts), which a loaded machine showed.
# The programs on it see only the fonts the project installs (use_project_fonts).
start_virtual_display() {
  use_project_fonts "$1"
  # shellcheck disable=SC2086 # the screens are words of their own
  Xvfb -displayfd 3 ${xvfb_screens:--screen 0 1024x640x24} -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$1/display" ] || { echo "skipped: no virtual display could be started"; exit 77; }
  export DISPLAY=":$(head -n 1 "$1/display")"
}

# use_project_fonts HOME: a fontconfig of the session's own that finds only the DejaVu faces of
# fonts-dejavu-core (scripts/bootstrap), so that a screenshot does not depend on the fonts the
# machine has besides (fonts-urw-base35 would make "Arial" another face): the system's rules
# (hinting, antialiasing, the families' fallbacks) apply as they are, to these fonts alone.
# Exit 77 without them.
use_project_fonts() {
  local dir=/usr/share/fonts/truetype/dejavu face
  mkdir -p "$1/fonts"
  for face in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold; do
    [ -f "$dir/$face.ttf" ] || { echo "skipped: $dir/$face.ttf is not installed"; exit 77; }
    ln -sf "$dir/$face.ttf" "$1/fonts/$face.ttf"
  done
  cat >"$1/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$1/fonts</dir>
  <cachedir>$1/fontconfig-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
FONTS
  export FONTCONFIG_FILE="$1/fonts.conf"
}

# add_exit_step COMMAND: runs COMMAND when the script ends, before the session's own end (the
# program, the display and the home), so that a script's trap never replaces that end.
exit_steps=
add_exit_step() { exit_steps="$1; $exit_steps"; }

# start_session: a private temporary home ($home), the virtual display in it and the private
# folders below it; at exit the program ($veyra_pid, when set) and the display are ended and the
# home removed.
start_session() {
  home=$(mktemp -d)
  veyra_pid= xvfb_pid=
  trap 'eval "$exit_steps"; [ -n "$veyra_pid" ] && kill $veyra_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
  start_virtual_display "$home"
  use_private_folders "$home"
}

# begin_session TOOL...: exit 77 unless Xvfb, xdotool and each TOOL are installed; the folder
# $out made and cleared of an earlier run's screenshots and program output; then start_session.
begin_session() {
  local tool
  for tool in Xvfb xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  mkdir -p "$out"
  rm -f "$out"/*.png "$out/program.out"
  start_session
}

# use_plugin PLUGIN: the program on the display finds that plug-in alone (a link, not a copy: the
# plug-in finds the control libraries beside its own folder) and draws in the Fusion style.
use_plugin() {
  export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
  ln -s "$(readlink -f "$1")" "$VEYRA_PLUGIN_DIR/"
  export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
}

# use_plugins FOLDER NAME...: the program on the display finds only the plug-ins NAME.so of the
# build's plug-in FOLDER (each must be built) and draws in the Fusion style.
use_plugins() {
  local folder=$1 p
  shift
  export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
  for p in "$@"; do
    [ -f "$folder/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
    ln -s "$folder/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
  done
  export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
}

# start_scheduler SCHEDULER: the test kit's CUPS scheduler of the session's own, its address in
# CUPS_SERVER and the folder its file queue prints into in $queue_out. The scheduler ends with
# its standard input, which the script holds open until it ends. Where it cannot start: exit 1
# on CI, else 77.
start_scheduler() {
  exec 5> >("$1" >"$home/scheduler" 2>&1)
  for _ in $(seq 1 200); do grep -q '^server\|^no cups' "$home/scheduler" 2>/dev/null && break; sleep 0.1; done
  if ! grep -q '^server' "$home/scheduler"; then
    [ "${CI:-}" = true ] && { echo "CUPS cannot start:"; cat "$home/scheduler"; exit 1; }
    echo "skipped: $(cat "$home/scheduler")"
    exit 77
  fi
  read -r _ CUPS_SERVER queue_out <"$home/scheduler"
  export CUPS_SERVER
  add_exit_step "exec 5>&-"
}

# make_madras_design: a madras check of 400 x 300 (ppmpat, seed 7) as a TIFF in $home/pictures,
# converted by $program into the design $design; its output in $out/convert.out.
make_madras_design() {
  local pictures="$home/pictures"
  mkdir -p "$pictures"
  (cd "$pictures" && ppmpat -randomseed=7 -madras 400 300 >p.ppm && pamtotiff -truecolor p.ppm >p.tif 2>/dev/null) ||
    { echo "the picture could not be made"; exit 1; }
  "$program" -c "$pictures/p.tif" >"$out/convert.out" 2>&1 || { echo "the design could not be made"; exit 1; }
  design="$pictures/p_tif.ziz"
  [ -f "$design" ] || { echo "no design $design"; exit 1; }
}

# import_design PICTURE: PICTURE imported by $program offscreen, with the installed plug-ins
# and folders of its own (so that the session's program still starts as on a first start); the
# design it made in $design. Call it before use_plugin.
import_design() {
  (use_private_folders "$home/importer" && QT_QPA_PLATFORM=offscreen "$program" -c "$1") >"$out/import.out" 2>&1 ||
    { echo "the import failed"; exit 1; }
  design=$(find "$home" -name '*.ziz' | head -n 1)
  [ -n "$design" ] || { echo "the import made no design"; exit 1; }
}

# use_private_folders HOME: HOME and the XDG folders below it, so that the program reads no
# configuration of the machine's user.
use_private_folders() {
  local var
  for var in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME; do
    mkdir -p "$1/${var,,}"
    export "$var=$1/${var,,}"
  done
  export XDG_RUNTIME_DIR="$1/runtime" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# The program's visible windows, widest first: "id width".
program_windows() {
  local w width
  for w in $(xdotool search --onlyvisible --class "veyra" 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
    # A window that closed between the search and its geometry (the splash) is no window.
    [ -n "$width" ] || continue
    echo "$w $width"
  done | sort -k2 -n -r
}

# Waits until a window whose name matches $1 is shown; its id on stdout.
window_named() {
  local id
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for the main window of a first start: its questions (convert the new user's system
# database, list the new plug-ins) answered Yes with Return, the list of new plug-ins moved off
# the screen. The window's id in $frame.
await_frame() {
  local top list small
  frame=
  for _ in $(seq 1 60); do
    list=$(xdotool search --onlyvisible --name "^New plug-ins$" 2>/dev/null | tail -n 1)
    [ -n "$list" ] && xdotool windowmove "$list" 1100 700
    top=$(program_windows | head -n 1)
    small=$(program_windows | awk '$2 <= 800 {print $1}' | grep -v "^${list:-none}$" | head -n 1)
    if [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ -n "$list" ] && [ -z "$small" ]; then
      frame=${top% *}
      return 0
    fi
    [ -n "$small" ] && { xdotool windowfocus --sync "$small" 2>/dev/null; xdotool key Return; }
    sleep 0.5
  done
  return 1
}

# Answers the start-up questions of a program just started (a plug-in new to it, a conversion)
# No with Escape, so that no list of new plug-ins stays open beside the main window: it returns
# when the last question has gone, or after 30 s of none. Call await_main_window after it.
decline_startup_questions() {
  local answered=0 small
  for _ in $(seq 1 60); do
    small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    if [ -n "$small" ]; then
      sleep 0.5
      xdotool windowfocus --sync "$small" 2>/dev/null
      xdotool key Escape
      answered=1
    elif [ "$answered" = 1 ]; then
      return 0
    fi
    sleep 0.3
  done
}

# Waits up to 30 s for the program's main window alone, answering its start-up questions and
# messages (its small windows) with Return on the way; the window's id in $frame, 1 when it
# was not shown.
await_main_window() {
  local top small
  frame=
  for _ in $(seq 1 60); do
    top=$(program_windows | head -n 1)
    if [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ "$(program_windows | wc -l)" -eq 1 ]; then
      frame=${top% *}
      return 0
    fi
    small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && { xdotool windowfocus --sync "$small" 2>/dev/null; xdotool key Return; }
    sleep 0.5
  done
  return 1
}

# Clicks the menu title at x $1 of the main window $frame's menu bar, waits for its popup (more
# than ${menu_base:-1} program windows), then picks entry $2 by its mnemonic; 1 when the menu
# did not open in five tries.
open_menu() {
  for _ in $(seq 1 5); do
    xdotool mousemove --window "$frame" "$1" 8 click 1
    for _ in $(seq 1 20); do
      [ "$(program_windows | wc -l)" -gt "${menu_base:-1}" ] && { sleep 0.3; xdotool key "$2"; sleep 0.8; return 0; }
      sleep 0.1
    done
    xdotool key Escape
  done
  return 1
}

# start_program_on DESIGN: $program started ($veyra_pid, its output added to $out/program.out),
# its start-up questions declined, DESIGN opened and its window maximised inside the main window
# (its maximise button).
start_program_on() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "the main window was not shown"
  open_file "$1" || fail "no open dialog"
  sleep 2
  xdotool mousemove 189 90 click 1
  sleep 1
}

# open_colour_information: Functions > Colour information, docked beside the design after 3 s.
open_colour_information() {
  xdotool key alt+u
  sleep 0.8
  xdotool key i
  sleep 3
}

# settle [SECONDS]: waits (1.5 s unless given), then moves the pointer off the windows.
settle() {
  sleep "${1:-1.5}"
  xdotool mousemove 1000 620
  sleep 0.5
}

# Opens file $1 in the main window $frame as a user does: Ctrl+O, the path typed into the
# open dialog, Return; 1 when no open dialog was shown.
open_file() {
  xdotool windowfocus --sync "$frame"
  xdotool key ctrl+o
  window_named "^Open$" >/dev/null || return 1
  sleep 0.5
  type_file_name "^Open$" "$1"
}

# Types path $2 into the shown file dialog named $1 and takes it with Return. The dialog's
# completion list may open while the name is typed and take that Return for itself: while the
# dialog stays, Return is pressed again.
type_file_name() {
  xdotool type --delay 20 "$2"
  sleep 0.5
  for _ in 1 2 3; do
    xdotool key Return
    sleep 1
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
  done
  return 0
}

# fail MESSAGE: the message, the whole screen as $out/failure.png, and the end of the script.
fail() {
  echo "$*"
  xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$out/failure.png" 2>/dev/null
  exit 1
}

# differing A B: how many pixels of pictures A and B differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# crop NAME W H X Y [PART]: a part of screenshot $out/NAME.png as NAME-PART.png (NAME-part.png).
crop() { convert "$out/$1.png" -crop "${2}x${3}+${4}+${5}" +repage "$out/$1-${6:-part}.png"; }

# grab NAME: the whole screen as $out/NAME.png and, once the view's client area is known
# ($vx $vy $vw $vh), that area of it as $out/NAME-view.png.
grab() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png" 2>/dev/null || fail "no screenshot $1"
  [ -z "${vw:-}" ] || convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/$1-view.png"
}
