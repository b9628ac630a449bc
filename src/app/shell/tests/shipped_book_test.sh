#!/usr/bin/env bash
# The shipped colour book at a fresh user's first start, from the command line (no display): a
# "Pantone FH TC.xml" that the shop put into the data folder beforehand is imported into the new
# system database as the read-only book "PANTONE FH TC" with its colours; without the file the
# start goes on, the log says why, and no book of that name is made.
# Skips (77) without sqlite3 or netpbm.
# Arguments: the program.
set -uo pipefail
program=$1
for tool in sqlite3 pgmramp; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "$*"; exit 1; }

# first_start WITH_BOOK: a fresh user runs an import job; the database made on the way.
first_start() {
  local user=$home/$1
  mkdir -p "$user/data/Weftorane"
  export HOME=$user XDG_DATA_HOME=$user/data XDG_CONFIG_HOME=$user/config XDG_CACHE_HOME=$user/cache
  export XDG_RUNTIME_DIR=$user/run QT_QPA_PLATFORM=offscreen
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  if [ "$1" = with-book ]; then
    cat >"$user/data/Weftorane/Pantone FH TC.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<ColorBooks><colorbook_version>3600</colorbook_version>
<ColorBook Name="PANTONE FH TC"><Rows>1</Rows>
<Color Name="11-0601 TC"><L>94.5</L><a>-0.5</a><b>1.25</b></Color>
<Color Name="19-4052 TC"><L>30</L><a>5</a><b>-40</b></Color>
</ColorBook></ColorBooks>
XML
  fi
  pgmramp -lr 16 8 >"$user/a.pgm"
  "$program" -c "$user/a.pgm" >"$user/program.out" 2>&1 || fail "the job failed: $(tail -n 3 "$user/program.out")"
  db=$user/data/Weftorane/Tallowmere.mdb
  log=$user/cache/Weftorane/WeftoraneLog.log
  [ -s "$db" ] || fail "no system database was made"
}
q() { sqlite3 "$db" "$1"; }

first_start with-book
[ "$(q "SELECT colorset_properties FROM colorsets WHERE colorset_name = 'PANTONE FH TC'")" = 1 ] ||
  fail "the shipped book is not stored read-only: $(q 'SELECT colorset_name, colorset_properties FROM colorsets')"
# Lab 30 5 -40 stored as XYZ against the book white (94.811, 100, 107.304).
colours=$(q "SELECT color_name || ' ' || color_x || ' ' || color_y || ' ' || color_z FROM colors c JOIN colorsets s
             ON s.colorset_id = c.color_set WHERE s.colorset_name = 'PANTONE FH TC' ORDER BY color_name")
python3 - "$colours" <<'PY' || fail "the book's colours are not those of the file: $colours"
import sys
white = (94.811, 100.0, 107.304)
def xyz(L, a, b):
    fy = (L + 16) / 116
    f = (fy + a / 500, fy, fy - b / 200)
    return [w * (t ** 3 if t > 6 / 29 else 3 * (6 / 29) ** 2 * (t - 4 / 29)) for w, t in zip(white, f)]
want = {"11-0601 TC": xyz(94.5, -0.5, 1.25), "19-4052 TC": xyz(30, 5, -40)}
rows = [line.split(" TC ") for line in sys.argv[1].splitlines()]
got = {name + " TC": [float(v) for v in rest.split()] for name, rest in rows}
assert got.keys() == want.keys(), got
for name in want:
    assert all(abs(g - w) < 0.02 for g, w in zip(got[name], want[name])), (name, got[name], want[name])
PY

first_start without-book
[ -z "$(q "SELECT colorset_name FROM colorsets WHERE colorset_name = 'PANTONE FH TC'")" ] ||
  fail "a book was made without its file"
[ "$(q 'SELECT MAX(version_id) FROM versions')" -gt 35026 ] || fail "the conversion stopped at the shipped book"
grep -q 'Pantone FH TC.xml" is not in the data folder' "$log" || fail "the log does not say the book was left out"
exit 0
