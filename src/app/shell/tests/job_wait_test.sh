#!/usr/bin/env bash
# A background job started while the workstation runs, on a virtual X display: it says that it
# waits for the running workstation and ends at once on SIGINT (130) and on SIGTERM (143),
# the job not run; the workstation goes on. Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, a folder for its output.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"
start_fresh

for signal in INT TERM; do
  expected=$([ "$signal" = INT ] && echo 130 || echo 143)
  "$program" -c "$home/scan.tif" >"$out/job-$signal.out" 2>"$out/job-$signal.err" &
  job=$!
  for _ in $(seq 1 300); do
    grep -q "waiting for the running workstation" "$out/job-$signal.err" 2>/dev/null && break
    sleep 0.1
  done
  cat "$out/job-$signal.err"
  grep -q "waiting for the running workstation (process $veyra_pid)" "$out/job-$signal.err" ||
    { kill -KILL "$job"; fail "the job did not say what it waits for"; }
  kill -"$signal" "$job"
  # At once: within a few seconds however loaded the machine is.
  for _ in $(seq 1 50); do kill -0 "$job" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$job" 2>/dev/null && { kill -KILL "$job"; fail "SIG$signal did not end the waiting job within 5 s"; }
  wait "$job"
  rc=$?
  echo "SIG$signal: the job ended with $rc"
  [ "$rc" -eq "$expected" ] || fail "SIG$signal: the job ended with $rc, not $expected"
  [ ! -e "$home/scan_tif.ziz" ] || fail "the job ran"
done
kill -0 "$veyra_pid" 2>/dev/null || fail "the workstation ended"
echo "ok"
