#!/usr/bin/env bash
# The design-data check of the real program on a virtual X display: a design opened, Check
# design data picked from the Functions menu, its options confirmed, the line check's result
# and the empty-line search's told; then a
# second run cancelled in its options, and the program still answers.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
start_with_design c.ziz
open_file "$design" || fail "no open dialog"
await_still
menu_base=$(windows | wc -l)
menu 100 d || fail "the Functions menu did not open"
shot data-check-options
keys Return
shot data-check-result
keys Return
shot data-check-search
keys Return
menu 100 d || fail "the Functions menu did not open again"
keys Escape
[ "$(windows | wc -l)" -eq "$menu_base" ] || fail "a window stayed open after the cancelled check"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
