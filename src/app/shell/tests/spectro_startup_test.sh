#!/usr/bin/env bash
# The real program with its settings pointing at a simulated SpectroFlash 600: the front end
# is created and watched beside the start-up, the log tells the port it is ready on, and at
# the quit its watcher answers in time and the log tells no warning and no error.
# Arguments: the program, the simulated instrument, a folder for screenshots.
set -uo pipefail
program=$1 peer=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"


fresh_settings
start_program  # writes the settings of a fresh user
end_by_signal
tiles="$XDG_DATA_HOME/veyra/spectro" && mkdir -p "$tiles"
rm -f "$out/port"
"$peer" "$out/port" "$tiles" &
peer_pid=$!
add_exit_step 'kill -TERM $peer_pid 2>/dev/null'
for _ in $(seq 1 50); do [ -s "$out/port" ] && break; sleep 0.1; done
port=$(cat "$out/port") || fail "the simulated instrument gave no port"
grep -q 'Device%20Settings\\Lumetra%20Type=' "$ini" || fail "no device settings in $ini"
sed -i -e "s|Device%20Settings\\\\Lumetra%20Type=.*|Device%20Settings\\\\Lumetra%20Type=SF600|" \
  -e "s|Device%20Settings\\\\Lumetra%20Port=.*|Device%20Settings\\\\Lumetra%20Port=$port|" "$ini"
: >"$log"
start_program
# The instrument is opened beside the start-up, which does not wait for it.
for _ in $(seq 1 100); do grep -q "Spectrophotometer SF600 on port .* ready !" "$log" && break; sleep 0.1; done
grep -q "Success: Spectrophotometer SF600 on port $port ready !" "$log" ||
  fail "the spectrophotometer was not started: $(grep -i spectro "$log" | head -n 3)"
await_still
end_by_signal
problems=$(grep -E "Warning[: ]|Error[: ]" "$log" | head -n 3)
[ -z "$problems" ] || fail "the log tells: $problems"
grep -h -E "Spectrophotometer|spectrophotometer" "$log"
echo "ok"
