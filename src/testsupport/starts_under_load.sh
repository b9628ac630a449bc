#!/usr/bin/env bash
# starts_under_load.sh PROGRAM OUT [STARTS] [JOBS]: the real program started STARTS times (50
# unless told) on a virtual display with its window manager while JOBS busy loops (one a core
# unless told) load the machine, as a user's workstation starts beside a build. Each start runs
# with the settings of a user who never ran it (every other start with the settings the start
# before left), its start-up questions declined; it must log that its start is complete, run
# on for $rest seconds (3 unless told: the work the start left to the event loop), and then end
# with 0 on SIGTERM. A start that ends otherwise keeps
# its error output, its log, its core (the core pattern must name a plain file: `core`) and the
# core's backtrace of every thread in OUT/start-K/. Prints one line a start and a summary; exit 0
# when every start passed, 1 otherwise, 77 without Xvfb, xdotool or gdb. Environment: rest (see
# above), pin (below), keep_all=1 keeps the folders of the starts that passed too.
# A tool of the test kit, not a suite test: it loads every core for minutes.
set -uo pipefail
program=$(readlink -f "$1") out=$(mkdir -p "$2" && cd "$2" && pwd) starts=${3:-50} jobs=${4:-$(nproc)}
source "$(dirname "$0")/virtual_display.sh"
begin_session gdb
unset VEYRA_PLUGIN_DIR  # the plug-ins installed beside the program, as a user starts it
export QT_QPA_PLATFORM=xcb
ulimit -c unlimited
case $(cat /proc/sys/kernel/core_pattern) in
  \|*) echo "note: the core pattern is a pipe ($(cat /proc/sys/kernel/core_pattern)): no core is kept" ;;
esac

# With pin=CPU the program and the busy loops share that one processor: its threads then take
# turns at the scheduler's pace, which brings out an order of their work that a free machine
# rarely shows.
run_on=()
[ -n "${pin:-}" ] && run_on=(taskset -c "$pin")
for _ in $(seq 1 "$jobs"); do
  "${run_on[@]}" yes >/dev/null &
  add_exit_step "kill $! 2>/dev/null"
done

# start K: one start; its outcome in $outcome.
start() {
  local dir="$out/start-$1" end small rc
  rm -rf "$dir" && mkdir -p "$dir"
  (($1 % 2)) && rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  rm -f "$(program_log)"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  (cd "$dir" && exec "${run_on[@]}" "$program" >"$dir/stdout" 2>"$dir/stderr") &
  veyra_pid=$!
  end=$((${EPOCHREALTIME/./} + 120000000))
  outcome=
  until started_up; do
    if ! kill -0 "$veyra_pid" 2>/dev/null; then
      wait "$veyra_pid"
      rc=$? outcome="ended by itself with $rc"
      break
    fi
    ((${EPOCHREALTIME/./} < end)) || { outcome="no complete start within 120 s" && break; }
    small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && answer_window "$small" Escape || sleep 0.1
  done
  end=$((${EPOCHREALTIME/./} + ${rest:-3} * 1000000))
  while [ -z "$outcome" ] && ((${EPOCHREALTIME/./} < end)); do
    if ! kill -0 "$veyra_pid" 2>/dev/null; then
      wait "$veyra_pid"
      rc=$? outcome="ended by itself with $rc after its start"
    fi
    sleep 0.1
  done
  if [ -z "$outcome" ]; then
    kill -TERM "$veyra_pid"
    poll 60 program_gone || kill -KILL "$veyra_pid"
    wait "$veyra_pid"
    rc=$?
    [ "$rc" = 0 ] && outcome=ok || outcome="ended with $rc after SIGTERM"
  elif kill -0 "$veyra_pid" 2>/dev/null; then
    kill -ABRT "$veyra_pid" && wait "$veyra_pid"
  fi
  veyra_pid=
  cp "$(program_log)" "$dir/log" 2>/dev/null
  for core in "$dir"/core*; do
    [ -f "$core" ] && gdb -batch -ex "thread apply all bt" "$program" "$core" >"$dir/backtrace" 2>&1
  done
  [ "$outcome" = ok ] && [ "${keep_all:-}" != 1 ] && rm -rf "$dir"
}

failed=0
for k in $(seq 1 "$starts"); do
  start "$k"
  echo "start $k (load $(cut -d' ' -f1 /proc/loadavg)): $outcome"
  [ "$outcome" = ok ] || failed=$((failed + 1))
done
echo "$((starts - failed)) of $starts starts passed"
[ "$failed" = 0 ]
