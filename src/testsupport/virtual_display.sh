# Sourced by the end-to-end scripts that run the real program on a virtual X display.
# start_virtual_display HOME: an Xvfb of 1024 x 640 (or of the screens $xvfb_screens names:
# "-screen 0 1024x640x24 -screen 1 800x600x24") that picks a free display and tells its
# number once it accepts clients; DISPLAY is set and xvfb_pid names it; exit 77 when none
# can be started. -noreset: an X server resets when its last client leaves, and a program
# started again at that moment cannot connect (Qt then aborts), which a loaded machine showed.
# The programs on it see only the fonts the project installs (use_project_fonts). Its keys repeat
# only after 30 s: a tap of xdotool whose release a loaded machine delays would otherwise repeat
# (a Ctrl+Z taken twice), which no tap of a person's does.
start_virtual_display() {
  use_project_fonts "$1"
  # shellcheck disable=SC2086 # the screens are words of their own
  Xvfb -displayfd 3 ${xvfb_screens:--screen 0 1024x640x24} -nolisten tcp -noreset -ardelay 30000 \
    3>"$1/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$1/display" ] || { echo "skipped: no virtual display could be started"; exit 77; }
  export DISPLAY=":$(head -n 1 "$1/display")"
  start_window_manager "$1"
}

# start_window_manager HOME: openbox on the display, as every user's desktop has a window
# manager: it frames and places the windows, gives the focus by its rules and sends the close of
# a title bar's box. Its settings and cache stay in HOME/wm; it ends with its display. Its
# configuration is the one every user of the package starts with (/etc/xdg/openbox/rc.xml:
# a click focuses and raises a window, the title bars' fonts, Alt+F4), named as the file to
# read: a file it cannot read (/dev/null, "Document is empty") made it fall back to that one
# after a box of its own about the error on every display, seen in the screenshots of small
# windows and hidden behind the program's. Without the package's file, an empty one (its
# built-in rules). A script
# that must run without one sets window_manager=none before the session and says why. Exit 77
# when openbox is not installed, 1 when it does not take the display within 30 s.
start_window_manager() {
  [ "${window_manager:-openbox}" = none ] && return 0
  command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
  mkdir -p "$1/wm"
  local config=/etc/xdg/openbox/rc.xml
  if [ ! -r "$config" ]; then
    config="$1/wm/rc.xml"
    printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"/>\n' >"$config"
  fi
  HOME="$1/wm" XDG_CONFIG_HOME="$1/wm" XDG_CACHE_HOME="$1/wm" XDG_DATA_HOME="$1/wm" \
    openbox --config-file "$config" >"$1/wm/openbox.out" 2>&1 &
  wm_pid=$!
  local end=$((${EPOCHREALTIME/./} + 30000000))
  # The window manager owns the screen once it has named its check window on the root window.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$wm_pid" 2>/dev/null && ((${EPOCHREALTIME/./} < end)) ||
      { echo "the window manager did not start: $(cat "$1/wm/openbox.out")"; exit 1; }
    sleep 0.05
  done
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
# home removed. An earlier run's program output in the script's folder $out goes first: a
# program started in the background opens its output files only some time after the script
# goes on, and a script that then waits for a line in one would read the earlier run's line.
start_session() {
  [ -n "${out:-}" ] && [ -d "$out" ] && rm -f "$out"/*.out "$out"/*.err "$out"/*.log
  home=$(mktemp -d)
  veyra_pid= xvfb_pid=
  trap 'eval "$exit_steps"; [ -n "$veyra_pid" ] && kill $veyra_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
  start_virtual_display "$home"
  use_private_folders "$home"
  start_waiter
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

# make_madras_design [WIDTH HEIGHT]: a madras check of 400 x 300 (or WIDTH x HEIGHT; ppmpat,
# seed 7) as a TIFF in $home/pictures, converted by $program into the design $design; its
# output in $out/convert.out.
make_madras_design() {
  local pictures="$home/pictures"
  mkdir -p "$pictures"
  (cd "$pictures" && ppmpat -randomseed=7 -madras "${1:-400}" "${2:-300}" >p.ppm &&
    pamtotiff -truecolor p.ppm >p.tif 2>/dev/null) ||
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

# A script's sqlite3 waits while the program holds the database in a transaction, instead of
# failing at once with "database is locked". Asked for on each call: sqlite3 reads no
# ~/.sqliterc when it is given SQL, on its command line or from a pipe. Defined only where
# sqlite3 is installed, so that a script's `command -v sqlite3` still tells.
if command -v sqlite3 >/dev/null; then
  sqlite3() { command sqlite3 -cmd ".timeout 20000" "$@"; }
fi

# xdotool without its idle pauses. Its click pauses for the --delay (100 ms unless given) after
# the last click as well as between the clicks of a --repeat, hundreds of times a script, while
# the scripts wait for the program's answer after a click anyway: each click of a command line
# keeps the pause between its clicks and loses the one after (N clicks become N - 1 clicks with
# that pause and one with none). Its mousemove --sync waits until the pointer has left the
# place it was at, 15 s when it was there already; the move is done without it (xdotool closes
# its display with a round trip, after the server has moved the pointer), so it is left out.
# "type" takes the rest of the line as its text, which is passed as it is.
# A press (click or mousedown) of button 1, 2 or 3 at the place of the press before, which an
# earlier command line made less than the toolkit's double-click interval (400 ms) ago, waits
# for the rest of it first: two steps of a script are two clicks, not a double click, however
# fast the program answered the first (a double click, or clicks in a row, are one command
# line: --repeat). The wheel's buttons (4 to 7) make no double clicks.
# Its getwindowgeometry counts a window manager's frame twice in the place it tells (the
# frame's offset added once more to the window's place on the screen, 3.20160805), so that a
# crop of a framed window missed its top by the title bar: the place told is the window's inside
# on the screen, as the server tells it (window_geometry). Its windowfocus [--sync] ID gives
# the keyboard behind the window manager's back, which no person can: the window is activated
# through the window manager (activate_window) and waited for until it has the keyboard (5 s).
# A script that names its places on the screen as the main window showed them at the screen's
# corner, unframed, sets screen_places=main_window: its bare mousemove X Y, windowmove ID X Y (a
# toolkit window's inside goes where it is moved), crop and screen parts are then moved with the
# main window's inside (frame_origin), wherever the window manager put it. Places read from the windows or the program (a view's rectangle) are the screen's: such a
# script leaves screen_places unset.
pointer_at= pressed_at= pressed_time=0
xdotool() {
  [ "${1:-}" = getwindowgeometry ] && { shift && window_geometry "$@"; return; }
  if [ "${1:-}" = windowfocus ] && [ $# -le 3 ]; then
    shift
    [ "$1" = --sync ] && shift
    has_focus "$1" || { activate_window "$1" && poll 5 has_focus "$1"; }
    return
  fi
  local in=("$@") out=() i=0 repeat delay options k command= pressed= first=1 left status place ox oy
  while ((i < $#)); do
    case ${in[i]} in
      --sync)
        [ "$command" = mousemove ] || out+=(--sync)
        i=$((i + 1))
        ;;
      mousemove)
        command=mousemove options=
        out+=(mousemove)
        for ((i = i + 1; i < $#; i++)); do
          case ${in[i]} in
            --sync) ;;
            --window | --screen) options+="${in[i]} ${in[i + 1]} " && out+=("${in[i]}" "${in[i + 1]}") && i=$((i + 1)) ;;
            --*) options+="${in[i]} " && out+=("${in[i]}") ;;
            *) break ;;
          esac
        done
        pointer_at="$options${in[i]} ${in[i + 1]:-}"
        [ -n "$pressed" ] && [ "$pointer_at button" != "${place% *}" ] && place=moved
        if [ "${screen_places:-}" = main_window ] && [ -z "$options" ] && [[ "${in[i]}${in[i + 1]:-}" =~ ^[0-9]+$ ]] &&
          read -r ox oy < <(frame_origin); then
          out+=("$((in[i] + ox))" "$((in[i + 1] + oy))")
        else
          out+=("${in[@]:i:2}")
        fi
        i=$((i + 2))
        ;;
      mousemove_relative)
        pointer_at=moved.$RANDOM place=moved
        command=${in[i]}
        out+=("${in[i]}")
        i=$((i + 1))
        ;;
      windowmove)
        command=windowmove
        out+=(windowmove)
        for ((i = i + 1; i < $#; i++)); do
          [[ "${in[i]}" == --* ]] || break
          out+=("${in[i]}")
        done
        out+=("${in[i]}")
        if [ "${screen_places:-}" = main_window ] && [[ "${in[i + 1]:-}${in[i + 2]:-}" =~ ^[0-9]+$ ]] &&
          read -r ox oy < <(frame_origin); then
          out+=("$((in[i + 1] + ox))" "$((in[i + 2] + oy))")
        else
          out+=("${in[@]:i + 1:2}")
        fi
        i=$((i + 3))
        ;;
      search | windowactivate | windowfocus | windowmap | windowsize)
        command=${in[i]}
        out+=("${in[i]}")
        i=$((i + 1))
        ;;
      type)
        out+=("${in[@]:i}")
        break
        ;;
      click | mousedown)
        repeat=1 delay=100 options=() k=$i
        for ((i = i + 1; i < $#; i++)); do
          case ${in[i]} in
            --repeat) repeat=${in[i + 1]} && i=$((i + 1)) ;;
            --delay) delay=${in[i + 1]} && i=$((i + 1)) ;;
            --window) options+=(--window "${in[i + 1]}") && i=$((i + 1)) ;;
            --*) options+=("${in[i]}") ;;
            *) break ;;
          esac
        done
        if [ -n "$first" ] && [ "$pointer_at button ${in[i]}" = "$pressed_at" ] && [[ "${in[i]}" == [123] ]]; then
          left=$((pressed_time + 420000 - ${EPOCHREALTIME/./}))
          ((left > 0)) && out+=(sleep "0.$(printf '%06d' "$left")")
        fi
        first= pressed=1 place="$pointer_at button ${in[i]}"
        if [ "${in[k]}" = mousedown ]; then
          out+=("${in[@]:k:i-k+1}")
        else
          for ((k = 1; k < repeat; k++)); do out+=(click "${options[@]}" --delay "$delay" "${in[i]}"); done
          out+=(click "${options[@]}" --delay 0 "${in[i]}")
        fi
        i=$((i + 1))
        ;;
      *)
        out+=("${in[i]}")
        i=$((i + 1))
        ;;
    esac
  done
  command xdotool "${out[@]}"
  status=$?
  [ -n "$pressed" ] && pressed_at=$place pressed_time=${EPOCHREALTIME/./}
  return "$status"
}

# frame_origin: "X Y", where the inside of the main window $frame lies on the screen (0 0 with no
# window manager, which the places the scripts name at the main window were taken at); 1 when
# there is no main window.
frame_origin() {
  [ -n "${frame:-}" ] || return 1
  xwininfo -id "$frame" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
    END {if (y == "") exit 1; print x, y}'
}
# in_frame WxH+X+Y: the part of the screen at X Y of the main window's inside (frame_origin).
# main_window_part WxH+X+Y: the same for a script that set screen_places=main_window, else the part.
main_window_part() { if [ "${screen_places:-}" = main_window ]; then in_frame "$1"; else echo "$1"; fi; }
in_frame() {
  local ox=0 oy=0 size=${1%%+*} rest=${1#*+}
  read -r ox oy < <(frame_origin) || { ox=0 oy=0; }
  echo "$size+$((${rest%%+*} + ox))+$((${rest#*+} + oy))"
}

# window_geometry [--shell] ID: what xdotool getwindowgeometry [--shell] ID tells, with the place
# of the window's inside on the screen; 1 when there is no such window.
window_geometry() {
  local shell=
  [ "${1:-}" = --shell ] && shell=1 && shift
  xwininfo -id "$1" 2>/dev/null | awk -v shell="$shell" -v id="$1" '
    /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
    END {
      if (w == "") exit 1
      if (shell) printf "WINDOW=%d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d\nSCREEN=0\n", id, x, y, w, h
      else printf "Window %d\n  Position: %d,%d (screen: 0)\n  Geometry: %dx%d\n", id, x, y, w, h
    }'
}

# Waiting. The helpers below wait for an event, never for a fixed time; those named await_*
# end the script with fail MESSAGE when it has not come within their limit (seconds, ample, so
# that a loaded machine of two cores passes too).
support_dir=$(dirname "${BASH_SOURCE[0]}")
# The system's Python without site packages starts in a twentieth of a second, a version
# manager's shim in several times that; the ping runs before most steps.
x11_python=/usr/bin/python3
[ -x "$x11_python" ] || x11_python=python3
# The session's waiter (x11_ping.py --serve), started by start_session in the script's own shell:
# its requests and answers go through the descriptors $waiter_in and $waiter_out, which
# subshells inherit; without it each ping or grab starts a program of its own.
waiter_in= waiter_out= waiter_pid= waiter_request=0
start_waiter() {
  coproc X11_WAITER { exec "$x11_python" -S "$support_dir/x11_ping.py" --serve 2>/dev/null; }
  waiter_pid=$X11_WAITER_PID
  exec {waiter_out}<&"${X11_WAITER[0]}" {waiter_in}>&"${X11_WAITER[1]}"
  add_exit_step "kill $waiter_pid 2>/dev/null"
}
# ask_waiter REQUEST LIMIT: the waiter's answer to REQUEST in $waiter_answer (an answer left
# over from a request given up on is skipped); 1 when there is no waiter or no answer in LIMIT s.
ask_waiter() {
  local id line
  [ -n "$waiter_in" ] && kill -0 "$waiter_pid" 2>/dev/null || return 1
  waiter_request=$((waiter_request + 1))
  id="$BASHPID.$waiter_request"
  echo "$id $1" >&"$waiter_in" 2>/dev/null || return 1
  while read -r -t "$2" line <&"$waiter_out"; do
    [ "${line%% *}" = "$id" ] && { waiter_answer=${line#* }; return 0; }
  done
  return 1
}
# x11_ping WINDOW LIMIT [COUNT]: see x11_ping.py.
x11_ping() {
  [ -n "$1" ] || return 1
  if ask_waiter "ping $1 $2 ${3:-1}" $((${2%.*} + 30)); then
    return "$waiter_answer"
  fi
  "$x11_python" -S "$support_dir/x11_ping.py" "$@"
}

# close_window ID: the window ID closed as a person closes it, by the window manager's close
# (x11_close.py: the request of its title bar's close box); 1 when that cannot be asked.
close_window() { "$x11_python" -S "$support_dir/x11_close.py" "$1"; }

# poll LIMIT COMMAND...: COMMAND run every 0.1 s until it succeeds; 1 when LIMIT s went by.
poll() {
  local limit=$1 end
  shift
  end=$((${EPOCHREALTIME/./} + limit * 1000000))
  until "$@"; do
    ((${EPOCHREALTIME/./} < end)) || return 1
    sleep 0.1
  done
}

# await_for LIMIT MESSAGE COMMAND...: poll, the script failing with MESSAGE when LIMIT s went by.
await_for() {
  local limit=$1 message=$2
  shift 2
  poll "$limit" "$@" || fail "$message (not within $limit s)"
}

# The program's log in the private home, and whether a line of it matches pattern $1.
program_log() { echo "$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"; }
logged() { grep -q -- "$1" "$(program_log)" 2>/dev/null; }
# await_log PATTERN [LIMIT]: waits for a line of the program's log matching PATTERN.
await_log() { await_for "${2:-60}" "the program's log never said \"$1\"" logged "$1"; }
# Whether the program $veyra_pid has logged the end of its start-up (every log line carries the
# process id of the thread that wrote it, and the main thread's is the program's).
started_up() { grep -q "^[^ ]* [^ ]* $veyra_pid .*Info: Start-up complete" "$(program_log)" 2>/dev/null; }
# Whether the start of the program $veyra_pid is complete; true when no program is known.
start_complete() { [ -z "${veyra_pid:-}" ] || started_up; }

# await_file PATH [LIMIT]: waits until PATH exists and is not empty.
await_file() { await_for "${2:-60}" "no file $1" test -s "$1"; }
# file_time PATH: PATH's modification time in nanoseconds (0 when there is none), to tell a file
# written again: await_newer PATH TIME [LIMIT].
file_time() { stat -c %.9Y "$1" 2>/dev/null | tr -d . || echo 0; }
newer_than() { [ "$(file_time "$1")" != "$2" ] && [ -s "$1" ]; }
await_newer() { await_for "${3:-60}" "$1 was not written" newer_than "$1" "$2"; }

# save_by DESIGN COMMAND...: COMMAND (a press that saves DESIGN: Ctrl+S, File > Save) until
# DESIGN is written. Save is greyed while a command still holds the design or the view still
# renders after the step that changed it (longer on a loaded machine), and the press does
# nothing then: it is made again once the program has handled it and DESIGN is still not
# written. The save runs in the program's event loop, so the file is whole only once the
# program answers again: an in-place save has changed the file's time before its last record.
save_by() {
  local design=$1 before end
  shift
  before=$(file_time "$design")
  end=$((${EPOCHREALTIME/./} + 60000000))
  until "$@" && poll 2 newer_than "$design" "$before"; do
    await_input_handled
    newer_than "$design" "$before" && break
    ((${EPOCHREALTIME/./} < end)) || fail "$design was not written (not within 60 s)"
    echo "$design was not written yet: the save made again"
  done
  await_input_handled
}
# save_by_keys DESIGN: Ctrl+S to the window that has the keyboard, until DESIGN is written.
save_by_keys() { save_by "$1" xdotool key ctrl+s; }

# The window that answers for the program: $answering (a script's own program's window) or the
# main window $frame, else the widest window of the process $veyra_pid, else the widest window
# of class veyra; the windows of the list $1 (" id id ") are passed over (they have gone).
answering_window() {
  local w
  for w in "${answering:-}" "${frame:-}"; do
    [ -n "$w" ] && [[ "${1:- }" != *" $w "* ]] && { echo "$w"; return; }
  done
  if [ -n "${veyra_pid:-}" ]; then
    for w in $(xdotool search --onlyvisible --pid "$veyra_pid" 2>/dev/null); do
      [[ "${1:- }" == *" $w "* ]] || echo "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p') $w"
    done | sort -n -r | awk 'NF == 2 {print $2; exit}' | grep . && return
  fi
  program_windows | cut -d' ' -f1 | grep -vxF -f <(echo "${1:- }" | tr ' ' '\n' | grep .) | head -n 1
}

# await_input_handled [WINDOW]: waits until the program has handled the input sent to it so far
# and the event loop has gone round once more (two pings answered in turn: the toolkit answers
# while it reads the display's events and delivers the input after that), through WINDOW or the
# answering window. A window destroyed or hidden meanwhile hands over to the next answering
# window (the ping tells, so no other client need ask first); when the program has no window
# left (it ended), there is nothing to wait for.
await_input_handled() {
  local w=${1:-} status gone=" "
  for _ in 1 2 3 4 5; do
    [ -n "$w" ] || w=$(answering_window "$gone")
    [ -n "$w" ] || return 0
    x11_ping "$w" 60 2
    status=$?
    [ "$status" = 0 ] && return 0
    [ "$status" = 1 ] && fail "the program did not answer within 60 s"
    gone+="$w "
    w=
  done
}

# screen_sum [GEOMETRY]: a checksum of the screen, or of its part WxH+X+Y (main_window_part).
screen_sum() {
  local part=${1:-}
  [ -z "$part" ] || part=$(main_window_part "$part")
  if ask_waiter "sum $part" 30; then
    echo "$waiter_answer"
  elif [ -n "$part" ]; then
    xwd -root -silent | convert xwd:- -crop "$part" +repage rgb:- | md5sum
  else
    xwd -root -silent | md5sum
  fi
}

# program_idle: whether the program $veyra_pid will draw nothing of its own accord soon: each of
# its threads sleeps and its main thread waits for events in poll with no timer due within
# 450 ms (the timeout it gave poll; read just after a ping woke it, so counted from about now).
# The program's own timers that redraw (a view's resize and wheel, a hover's leave, a preview's
# settling) run out within 250 ms, the toolkit's focus hand-over and delayed editing within
# 400 ms. Asked without starting a process; false where the kernel does not tell (another
# architecture's system calls, no /proc).
program_idle() {
  local t state call timeout
  [ -n "${veyra_pid:-}" ] && [ -d "/proc/$veyra_pid/task" ] || return 1
  for t in /proc/"$veyra_pid"/task/*; do
    read -r state <"$t/stat" 2>/dev/null || return 1
    state=${state##*) }
    [ "${state%% *}" = S ] || return 1
  done
  # x86-64's poll is system call 7: number, descriptors, their count, the timeout in ms.
  read -r call _ _ timeout _ <"/proc/$veyra_pid/syscall" 2>/dev/null || return 1
  [ "$call" = 7 ] || return 1
  timeout=$((timeout & 0xffffffff))
  ((timeout == 0xffffffff || timeout >= 450))
}

# await_still [GEOMETRY] [LIMIT]: waits until the program has handled its input and the screen
# (or its part WxH+X+Y) shows the same in two grabs in a row with the program's event loop gone
# round between them, so that what a timer or a thread brought in meanwhile is drawn before the
# second grab. While the program is idle (program_idle) the second grab follows at once; else it
# comes a fifth of a second after the first (a preview a thread renders stays black for more
# than a tenth; on a loaded machine the program may not have run at all in a fixed pause). With
# $no_ping set only the screen is waited for, two grabs a fifth of a second apart (a program
# still in its start-up steps, which answers no ping before its event loop runs).
await_still() {
  local previous= current end
  [ -n "${no_ping:-}" ] || await_input_handled
  end=$((${EPOCHREALTIME/./} + ${2:-60} * 1000000))
  while :; do
    current=$(screen_sum "${1:-}")
    [ "$current" = "$previous" ] && return 0
    previous=$current
    ((${EPOCHREALTIME/./} < end)) || fail "the screen did not come to rest within ${2:-60} s"
    [ -z "${no_ping:-}" ] && program_idle || sleep 0.2
    [ -n "${no_ping:-}" ] || await_input_handled
  done
}

# until_cursor_off COMMAND...: COMMAND (a screenshot compared with its reference) run again,
# for at most two blinks of a text edit's cursor, which blinks half a second on and half off and
# which references do not show, until it succeeds; its last status.
until_cursor_off() {
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# mark_screen [GEOMETRY]: the screen's (or part's) checksum now, for await_change.
mark_screen() { marked_geometry=${1:-} && marked_sum=$(screen_sum "$marked_geometry"); }
screen_changed() { [ "$(screen_sum "$marked_geometry")" != "$marked_sum" ]; }
# await_change [LIMIT] [MESSAGE]: waits until the screen part of mark_screen shows something
# else, then until it rests.
await_change() {
  await_for "${1:-60}" "${2:-the screen did not change}" screen_changed
  await_still "$marked_geometry"
}

# window_gone ID: whether the window ID is no longer shown. An empty ID fails the script: given
# no ID, xwininfo waits for the window to be clicked, for ever.
window_gone() {
  [ -n "$1" ] || fail "a window was awaited that was never found"
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}
# program_gone: whether the program $veyra_pid has ended.
program_gone() { ! kill -0 "$veyra_pid" 2>/dev/null; }
# await_gone ID [LIMIT] [MESSAGE]: waits until the window ID is no longer shown.
await_gone() { await_for "${2:-30}" "${3:-the window $1 stayed}" window_gone "$1"; }

# The program's visible windows, widest first: "id width". The program's X class is
# $program_class, veyra unless a script sets it (a gallery's is its program's name).
program_windows() {
  local w width
  for w in $(xdotool search --onlyvisible --class "${program_class:-veyra}" 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
    # A window that closed between the search and its geometry (the splash) is no window.
    [ -n "$width" ] || continue
    echo "$w $width"
  done | sort -k2 -n -r
}

# A question or message that a step shows may be mapped only after the program has handled the
# step, and a window shown before it (the list of new plug-ins kept out of sight) is no answer:
# take before=$(program_window_ids) before the step, then await_new_window "$before" [LIMIT]
# waits until the program shows a window not among them that answers a ping; its id on stdout,
# 1 when none came within LIMIT (30) s.
program_window_ids() { program_windows | cut -d' ' -f1; }
new_window() { program_window_ids | grep -vxF -f <(echo "$1") | head -n 1 | grep .; }
await_new_window() {
  local w end=$((${EPOCHREALTIME/./} + ${2:-30} * 1000000))
  while ((${EPOCHREALTIME/./} < end)); do
    w=$(new_window "$1") && x11_ping "$w" 60 && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# small_window: the first shown window of the program no wider than 800 pixels (a tool window a
# step opened beside the main window), waited for 6 s; its id on stdout, 1 when none came.
small_window() {
  local id
  for _ in $(seq 1 30); do
    id=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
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

# Input to a window that a step opens: the rule of every script. A message, a dialog or a menu
# that a key or a click opens is mapped only once the program has handled that input, on a
# loaded machine of two cores long after the command line that sent it returned; a key sent
# before then goes to the window beneath (a Return meant for a message presses the default of
# the dialog under it). So nothing is sent to such a window until it is shown, answers a ping
# and has the keyboard:
#   key_to NAME KEY...               the keys, to the window whose name matches NAME
#   type_to NAME TEXT                the text typed into it
#   click_window NAME X Y [BUTTON]   a click at X Y of it (button 1 unless given)
#   key_to_new BEFORE KEY...         the keys, to the first window not among the ids BEFORE
#                                    (before=$(program_window_ids) taken before the step), for
#                                    a window whose name is not its own (the program's name)
#   id=$(await_window NAME) || fail  the window itself, shown, answering and focused
#   id=$(focus_new BEFORE) || fail   the same for the first window not among BEFORE
# each waits until the program has handled what it sent. A menu or popup grabs the keyboard
# rather than taking the focus: open_menu and with_popup wait for it to be shown and answer,
# and its keys follow them. Drawn input (a press and moves of the mouse over a widget) starts
# once the widget can take it: its window shown and answering, the screen at rest (await_still)
# and its places read from what it has laid out (a gallery tells them once it is drawn).

# has_focus ID: whether the window ID has the keyboard.
has_focus() { [ "$(command xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
# focus_window ID: ID given the keyboard where it has not taken it (the window manager gives it
# to a window just mapped only by its rules), then waited for until it has it
# and the program has handled the change; 1 when it does not take it within 10 s.
focus_window() {
  has_focus "$1" || activate_window "$1"
  poll 10 has_focus "$1" || return 1
  await_input_handled "$1"
}
# activate_window ID: ID made the active window as a person does it, through the window manager
# (_NET_ACTIVE_WINDOW, the request of a click on its entry in a task bar), which raises it and
# gives it the keyboard by its rules (a window under a modal dialog hands it to the dialog). A
# window no window manager places (a popup, which grabs the keyboard itself) or a display
# without one takes the focus directly.
activate_window() {
  if [ "${window_manager:-openbox}" = none ] || xwininfo -id "$1" 2>/dev/null | grep -q "Override Redirect State: yes"; then
    command xdotool windowfocus "$1" 2>/dev/null
  else
    command xdotool windowactivate "$1" 2>/dev/null
  fi
}
# await_window NAME [LIMIT]: waits until a shown window whose name matches NAME answers and has
# the keyboard (focus_window); its id on stdout, 1 when that did not come within LIMIT (30) s.
await_window() {
  local id end=$((${EPOCHREALTIME/./} + ${2:-30} * 1000000))
  while ((${EPOCHREALTIME/./} < end)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
    [ -n "$id" ] && x11_ping "$id" 60 && focus_window "$id" && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# key_to NAME KEY..., type_to NAME TEXT, click_window NAME X Y [BUTTON], key_to_new BEFORE KEY...:
# see above; the script fails when the window does not come.
key_to() {
  local id name=$1
  shift
  id=$(await_window "$name") || fail "no window \"$name\" took the keys $*"
  xdotool key "$@"
  await_input_handled "$id"
}
type_to() {
  local id
  id=$(await_window "$1") || fail "no window \"$1\" took the text \"$2\""
  xdotool type --delay 20 "$2"
  await_input_handled "$id"
}
click_window() {
  local id
  id=$(await_window "$1") || fail "no window \"$1\" to click at $2 $3"
  xdotool mousemove --window "$id" "$2" "$3" click "${4:-1}"
  await_input_handled "$id"
}
key_to_new() {
  local id before=$1
  shift
  id=$(focus_new "$before") || fail "no new window took the keys $*"
  xdotool key "$@"
  await_input_handled "$id"
}
# focus_new BEFORE: the first window not among the ids BEFORE, once it answers and has the
# keyboard; its id on stdout, 1 when none came within 30 s.
focus_new() {
  local id
  id=$(await_new_window "$1") && focus_window "$id" && echo "$id"
}

# answer_question KEY: the question ("Question") that the step just handled shows, if it shows
# one, answered with KEY; 1 when none shows. A question a menu command asks is shown before the
# program answers the ping that follows the command (it runs the question's own event loop),
# so nothing is waited for when none comes (a design closed after it was saved).
answer_question() {
  local question
  await_input_handled
  question=$(xdotool search --onlyvisible --name "^Question$" 2>/dev/null | tail -n 1)
  [ -n "$question" ] || return 1
  x11_ping "$question" 60 && focus_window "$question" || fail "the question took no keys"
  xdotool key "$1"
}

# no_window_named PATTERN: whether no shown window's name matches PATTERN (asked once).
no_window_named() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
# await_no_window PATTERN MESSAGE [LIMIT]: waits until no shown window's name matches PATTERN
# (a window closed by input just handled goes with the server's next requests).
await_no_window() { await_for "${3:-30}" "$2" no_window_named "$1"; }

# Waits for the main window of a first start: its questions (convert the new user's system
# database, list the new plug-ins) answered Yes with Return, the list of new plug-ins moved off
# the screen. The window's id in $frame; 1 when the start of $veyra_pid completed without the
# list (a later start), or after 30 s.
await_frame() {
  local top list small
  frame=
  for _ in $(seq 1 150); do
    list=$(xdotool search --onlyvisible --name "^New plug-ins$" 2>/dev/null | tail -n 1)
    [ -n "$list" ] && xdotool windowmove "$list" 1100 700
    top=$(program_windows | head -n 1)
    small=$(program_windows | awk '$2 <= 800 {print $1}' | grep -v "^${list:-none}$" | head -n 1)
    if [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ -n "$list" ] && [ -z "$small" ]; then
      frame=${top% *}
      return 0
    fi
    # The list shows in the last step of the start: a start complete without it shows none.
    [ -n "${veyra_pid:-}" ] && [ -z "$list" ] && [ -z "$small" ] && started_up && return 1
    [ -n "$small" ] && answer_window "$small" Return
    sleep 0.2
  done
  return 1
}

# answer_window ID KEY: the small window ID answered with KEY once it takes input, and 0 when
# it has gone; 1, with nothing pressed, when it does not answer within a second (the splash,
# which shows while the start-up steps run without an event loop).
answer_window() {
  x11_ping "$1" 1 || return 1
  focus_window "$1" || return 1
  xdotool key "$2"
  poll 10 window_gone "$1"
}

# Answers the start-up questions of a program just started (a plug-in new to it, a conversion)
# No with Escape, so that no list of new plug-ins stays open beside the main window: it returns
# when the program $veyra_pid logs that its start is complete (started_up), and fails when that
# does not come within 60 s. Call await_main_window after it.
decline_startup_questions() {
  local small end
  [ -n "${veyra_pid:-}" ] || fail "decline_startup_questions: no program started (veyra_pid)"
  end=$((${EPOCHREALTIME/./} + 60000000))
  until started_up; do
    kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended during its start"
    ((${EPOCHREALTIME/./} < end)) || fail "the program did not complete its start within 60 s"
    small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && answer_window "$small" Escape || sleep 0.1
  done
}

# Waits up to 30 s for the program's main window alone and its start complete, answering its
# start-up questions and messages (its small windows) with Return on the way; the window's id
# in $frame, 1 when it was not shown.
await_main_window() {
  local top small
  frame=
  for _ in $(seq 1 150); do
    top=$(program_windows | head -n 1)
    if [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ "$(program_windows | wc -l)" -eq 1 ] && start_complete; then
      frame=${top% *}
      return 0
    fi
    small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && answer_window "$small" Return || sleep 0.2
  done
  return 1
}

# Clicks the menu title at x $1 of the main window $frame's menu bar, waits for its popup (more
# than ${menu_base:-1} program windows), then picks entry $2 by its mnemonic and waits until the
# program has handled it; 1 when the menu did not open in five tries.
menu_open() { [ "$(program_windows | wc -l)" -gt "${menu_base:-1}" ]; }
open_menu() {
  for _ in $(seq 1 5); do
    xdotool mousemove --window "$frame" "$1" 8 click 1
    if poll 3 menu_open; then
      await_input_handled
      xdotool key "$2"
      await_input_handled
      return 0
    fi
    xdotool key Escape
  done
  return 1
}

# with_popup COMMAND...: runs COMMAND (a click that opens a menu or a popup, which may show only
# after the click's own handling) and waits until one more window of the program shows and the
# program has handled its input.
with_popup() {
  local base
  base=$(program_windows | wc -l)
  "$@"
  menu_base=$base await_for 10 "no menu or popup opened" menu_open
  await_input_handled
}

# maximise_design_window: the design window just opened, which covers the main window's work
# area, maximised by a double click on its title bar (well right of its system menu).
maximise_design_window() {
  xdotool mousemove --window "$frame" 400 90 click --repeat 2 --delay 60 1
  await_still
}

# launch_program: $program started ($veyra_pid, its output added to $out/program.out), its
# start-up questions declined and its main window waited for ($frame).
launch_program() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "the main window was not shown"
}

# start_program_on DESIGN: launch_program, then DESIGN opened and its window maximised inside
# the main window.
start_program_on() {
  launch_program
  open_file "$1" || fail "no open dialog"
  maximise_design_window
}

# open_colour_information: Functions > Colour information, docked beside the design.
open_colour_information() {
  local base
  base=$(program_windows | wc -l)
  xdotool key alt+u
  menu_base=$base poll 5 menu_open || fail "the Functions menu did not open"
  await_input_handled
  xdotool key i
  await_still
}

# settle: the pointer moved off the windows, then waits until the program has handled its input
# and the screen rests (an argument of seconds is accepted and not needed).
settle() {
  xdotool mousemove 1000 620
  await_still
}

# Opens file $1 in the main window $frame as a user does: Ctrl+O, the path typed into the
# open dialog, Return; then waits until the screen shows something other than before (the design
# window, or a message, beside which a busy sign may turn) and the program has handled its
# input. 1 when no open dialog was shown.
open_file() {
  focus_window "$frame" || return 1
  mark_screen
  xdotool key ctrl+o
  await_window "^Open$" >/dev/null || return 1
  type_file_name "^Open$" "$1"
  await_for 60 "opening $1 showed nothing" screen_changed
  await_input_handled
}

# Types path $2 into the shown file dialog named $1 and takes it with Return. The dialog's
# completion list may open while the name is typed and take that Return for itself: while the
# dialog stays, Return is pressed again.
type_file_name() {
  local dialog
  dialog=$(await_window "$1") || fail "no file dialog \"$1\" took the name $2"
  xdotool type --delay 20 "$2"
  for _ in 1 2 3; do
    await_input_handled "$dialog"
    xdotool key Return
    poll 2 window_gone "$dialog" && return 0
  done
  return 0
}

# fail MESSAGE: the message, the whole screen as $out/failure.png, and the end of the script.
fail() {
  echo "$*"
  xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$out/failure.png" 2>/dev/null
  exit 1
}

# pixel_tests TEST...: ImageMagick's operations, in the array $pixel_test_ops, that make a
# picture white where each TEST holds and black elsewhere; a TEST is a channel, < or > and a
# per cent: r>70 is red above 70 % (0.7), g<30 green below 30 %. The channels are thresholded
# one by one and their least taken, which gives what -fx "r > 0.7 && g < 0.3" gives to the
# pixel, interpreted per pixel and a hundred times slower (seconds on a screenshot).
pixel_tests() {
  local test c r= g= b=
  pixel_test_ops=()
  for test in "$@"; do
    c=${test:0:1} && printf -v "$c" 1
    case ${test:1:1} in
      '>') pixel_test_ops+=(-channel "$c" -threshold "${test:2}%") ;;
      '<') pixel_test_ops+=(-channel "$c" -negate -threshold "$((100 - ${test:2}))%") ;;
    esac
  done
  for c in r g b; do [ -n "${!c}" ] || pixel_test_ops+=(-channel "$c" -evaluate set 100%); done
  pixel_test_ops+=(+channel -separate -evaluate-sequence min -type TrueColor)
}
# count_pixels PICTURE [CROP] TEST...: how many pixels of PICTURE (of its part WxH+X+Y) pass
# every TEST of pixel_tests.
count_pixels() {
  local picture=$1 crop=$2
  shift 2
  pixel_tests "$@"
  [ -z "$crop" ] || crop=$(main_window_part "$crop")
  convert "$picture" -alpha off ${crop:+-crop "$crop" +repage} "${pixel_test_ops[@]}" \
    -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# differing A B: how many pixels of pictures A and B differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# crop NAME W H X Y [PART]: a part of screenshot $out/NAME.png as NAME-PART.png (NAME-part.png).
crop() { convert "$out/$1.png" -crop "$(main_window_part "${2}x${3}+${4}+${5}")" +repage "$out/$1-${6:-part}.png"; }

# grab NAME: the whole screen as $out/NAME.png and, once the view's client area is known
# ($vx $vy $vw $vh), that area of it as $out/NAME-view.png.
grab() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png" 2>/dev/null || fail "no screenshot $1"
  [ -z "${vw:-}" ] || convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/$1-view.png"
}
