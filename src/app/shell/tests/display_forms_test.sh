#!/usr/bin/env bash
# Every form of a display the workstation's windows cannot use, beside a running virtual X
# display of one screen: each ends with 3 and one line of the program's own naming the display,
# never with the window platform's abort (134, the advice to reinstall). The displays that serve
# start the windows, the running X display behind a Wayland name nobody answers too. Skips (77)
# without Xvfb or python3.
# Arguments: the program, a folder for its output.
set -uo pipefail
program=$1 out=$2
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
# No window is driven: the forms end before a window would be shown.
window_manager=none
begin_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
x=$DISPLAY
# A socket that is bound and not listening (a compositor that ended without removing it).
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$XDG_RUNTIME_DIR/wayland-dead"

# form ENV... EXPECTED: the program with only ENV of the display variables ends with 3 and a line
# holding EXPECTED.
form() {
  local expected=${*: -1} err
  env -u DISPLAY "${@:1:$#-1}" "$program" >"$out/stdout" 2>"$out/stderr"
  rc=$? err=$(cat "$out/stderr")
  [ "$rc" = 3 ] || fail "$*: ended with $rc: $err"
  [ "$(wc -l <"$out/stderr")" = 1 ] && [[ "$err" == "veyra: "*"$expected"* ]] ||
    fail "$*: not the program's one line: $err"
  local set="${*:1:$#-1}"
  echo "${set:-nothing set}: 3, \"$err\""
}
form "no display: DISPLAY and WAYLAND_DISPLAY are not set"
form DISPLAY=:9999 "the display \":9999\" (DISPLAY) cannot be reached"
form DISPLAY="$x.7" "the display \"$x.7\" (DISPLAY) has no such screen"
form DISPLAY="$x.1" "the display \"$x.1\" (DISPLAY) has no such screen"
form DISPLAY="not a display" "the display \"not a display\" (DISPLAY) is not a display name"
form WAYLAND_DISPLAY=wayland-dead "the display \"wayland-dead\" (WAYLAND_DISPLAY) cannot be reached: nothing listens at $XDG_RUNTIME_DIR/wayland-dead, and DISPLAY is not set"
form WAYLAND_DISPLAY=wayland-none "the display \"wayland-none\" (WAYLAND_DISPLAY) cannot be reached"
form WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/wayland-dead" DISPLAY=:9999 "nothing listens at $XDG_RUNTIME_DIR/wayland-dead, and the display \":9999\" (DISPLAY) cannot be reached"
form XDG_SESSION_TYPE=wayland "the display \"wayland-0\" (WAYLAND_DISPLAY) cannot be reached: nothing listens at $XDG_RUNTIME_DIR/wayland-0, and DISPLAY is not set"
form QT_QPA_PLATFORM=xcb DISPLAY="$x.7" "has no such screen"
form QT_QPA_PLATFORM=wayland DISPLAY="$x" "the display \"wayland-0\" (WAYLAND_DISPLAY) cannot be reached"
form "QT_QPA_PLATFORM=wayland;xcb" WAYLAND_DISPLAY=wayland-dead DISPLAY=:9999 "nothing listens"

# served ENV...: the program with ENV starts its windows (the start complete) and ends with 0 on
# SIGTERM.
served() {
  rm -f "$(program_log)"
  env -u DISPLAY "$@" "$program" >"$out/stdout" 2>"$out/stderr" &
  veyra_pid=$!
  poll 60 started_up || fail "$*: the start did not complete: $(cat "$out/stderr")"
  kill -TERM "$veyra_pid" && wait "$veyra_pid"
  rc=$? veyra_pid=
  [ "$rc" = 0 ] || fail "$*: ended with $rc after SIGTERM: $(cat "$out/stderr")"
  echo "$*: the windows started"
}
served DISPLAY="$x"
served DISPLAY="$x.0"
served WAYLAND_DISPLAY=wayland-dead DISPLAY="$x"
echo "every display form that cannot serve ended with 3 in the program's words"
