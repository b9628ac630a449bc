#!/usr/bin/env bash
# The setup sheet of the real program on a virtual X display, reached as a user does: Edit >
# Setup… opens it (a second time the same one window), a screenshot of each of its five pages
# against its reference, Escape hides it and a new opening shows it again.
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
start_fresh
xdotool windowfocus --sync "$frame"
sheets() { xdotool search --onlyvisible --name "^Setup$" 2>/dev/null | wc -l; }
sheet_shown() { [ "$(sheets)" -ge 1 ]; }
# Setup… ends the Edit menu: Up from its first entry.
open_setup() {
  xdotool windowfocus --sync "$frame"
  keys alt+e Up Return
  poll 30 sheet_shown
}
open_setup || fail "Edit > Setup… showed no setup sheet"
open_setup || fail "the second opening showed no sheet"
[ "$(sheets)" -eq 1 ] || fail "two openings showed $(sheets) sheets"
sheet=$(xdotool search --onlyvisible --name "^Setup$" | head -n 1)
xdotool windowactivate --sync "$sheet" 2>/dev/null || xdotool windowfocus --sync "$sheet"
# The system page shows this computer's name and address and the directory page the private
# home's folders: taken, not compared (nor written as references with VEYRA_WRITE_REFERENCES=1).
page_shot() {
  if [ "$1" = setup-system ] || [ "$1" = setup-directory ]; then
    await_still
    import -window root "$out/$1.png"
  else
    shot "$1"
  fi
}
for page in general system colour confirmation directory; do
  page_shot "setup-$page"
  keys ctrl+Tab
done
keys Escape
[ "$(sheets)" -eq 0 ] || fail "Escape left the sheet open"
open_setup || fail "the sheet was not shown again"
echo "ok"
