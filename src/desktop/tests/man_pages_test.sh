#!/usr/bin/env bash
# Each program's man page against its --help: the switches each names (a word starting with
# "-", or "--" alone) are the same set, and -h, --help and --version each answer with 0 on
# standard output, and with a failure told on standard error when that output takes nothing.
# Arguments: the folder of the man pages, then each program.
set -uo pipefail
pages=$1
shift
# The switches a text names, one a line, sorted: in a man page the dashes are "\-", and a
# word joined to the one before ("veyra\-board") is no switch.
switches() { grep -oE '(^|[^A-Za-z0-9_\\-])-(-|-?[A-Za-z0-9][A-Za-z0-9-]*)' | sed -E 's/^[^-]*//' | sort -u; }
status=0
for program in "$@"; do
  name=$(basename "$program")
  page="$pages/$name.1"
  [ -f "$page" ] || { echo "$name: no man page $page"; status=1; continue; }
  for switch in -h --help --version; do
    out=$("$program" "$switch" 2>/dev/null)
    rc=$?
    [ "$rc" = 0 ] && [ -n "$out" ] || { echo "$name $switch: exit $rc, ${#out} characters on stdout"; status=1; }
    # Into an output that takes nothing (a full disk) the answer is lost: a failure, told.
    err=$("$program" "$switch" 2>&1 >/dev/full)
    rc=$?
    [ "$rc" != 0 ] && [[ "$err" == *"write error"* ]] ||
      { echo "$name $switch >/dev/full: exit $rc, stderr \"$err\""; status=1; }
  done
  help=$("$program" --help 2>/dev/null | switches)
  man=$(sed 's/\\-/-/g' "$page" | grep -v '^\.\(TH\|SH\)' | switches)
  if [ "$help" != "$man" ]; then
    echo "$name: the man page and --help name other switches:"
    diff <(echo "$man") <(echo "$help") | sed -n 's/^</  only in the man page:/p; s/^>/  only in --help:/p'
    status=1
  else
    echo "$name: $(echo "$help" | wc -l) switches, the same in both"
  fi
done
exit "$status"
