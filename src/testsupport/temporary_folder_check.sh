#!/usr/bin/env bash
# The temporary folder of a test run, listed before the run ("before") and checked after it
# ("after"): every entry that was not there before is a leftover, and so is every process of
# the run still alive (a display, a server, a child nobody ended), found by the run's own
# temporary folder in its environment.
# Arguments: before|after, the file that keeps the listing, the run's own temporary folder (the
# test preset's TMPDIR); a run with another folder is not checked (exit 77): /tmp is everybody's.
set -uo pipefail
mode=$1 listing=$2 own=$3
folder=${TMPDIR:-/tmp}
[ "$(readlink -f "$folder")" = "$(readlink -f "$own")" ] || { echo "skipped: TMPDIR is not $own (run through the test preset)"; exit 77; }
entries() { ls -A "$folder" 2>/dev/null | sort; }

if [ "$mode" = before ]; then
  entries >"$listing"
  exit 0
fi

status=0
left=$(comm -13 "$listing" <(entries))
if [ -n "$left" ]; then
  echo "the run left in $folder:"
  while IFS= read -r name; do echo "  $name ($(du -sh "$folder/$name" 2>/dev/null | cut -f1))"; done <<<"$left"
  status=1
fi

# The run's processes carry its temporary folder; this script and its callers are not left over.
declare -A mine=()
pid=$$
while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
  mine[$pid]=1
  pid=$(awk '/^PPid:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
done
for dir in /proc/[0-9]*; do
  pid=${dir#/proc/}
  [ -n "${mine[$pid]:-}" ] && continue
  tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "TMPDIR=$TMPDIR" || continue
  echo "still running from the run: $pid $(tr '\0' ' ' 2>/dev/null <"$dir/cmdline" | cut -c1-120)"
  status=1
done
[ "$status" = 0 ] && echo "the run left nothing in $folder"
exit "$status"
