#!/usr/bin/env bash
# Where the program lives, tried with background jobs as a shop's scripts start them: a home
# that takes no file (new and used) is named in one line; without HOME the home comes from the
# password database (root's home, on a private tmpfs) and nothing is made at the top of the file
# system, and a user without one is told; a "file:" address and names that are no UTF-8 text;
# two jobs started together run one after the other, the second naming the first and starting
# as the first ends. Skips (77) without a private mount namespace (root) or netpbm.
# Arguments: the program, a folder for its output.
set -uo pipefail
program=$1 out=$2
command -v pnmtopng >/dev/null || { echo "skipped: netpbm is not installed"; exit 77; }
unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace (needs root)"; exit 77; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "$*"; exit 1; }
ppmmake red 40 30 | pnmtopng >"$work/pic.png"

# job HOME-SETUP: a -c job of pic.png in $work/jobs with HOME $work/home made read-only in a
# private mount namespace after HOME-SETUP ran; its status in $rc, stderr in $err.
job_under_read_only_home() {
  rm -rf "$work/home" "$work/jobs" && mkdir -p "$work/home" "$work/jobs" && cp "$work/pic.png" "$work/jobs/"
  eval "$1"
  err=$(cd "$work/jobs" && unshare -m bash -c 'mount --bind -o ro "$1" "$1" && shift && exec env -u XDG_CONFIG_HOME \
    -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$0" "$@"' "$work/home" "$work/home" "$program" -c pic.png 2>&1 >/dev/null)
  rc=$?
}
used_home() { (cd "$work/jobs" && env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$work/home" \
  "$program" -c pic.png >/dev/null 2>&1 && rm pic_png.ziz) || fail "the job under a writable home failed"; }
for kind in new used; do
  job_under_read_only_home "$([ $kind = used ] && echo used_home || echo :)"
  echo "$kind read-only home: exit $rc: $err"
  [ "$rc" = 3 ] || fail "$kind read-only home: exit $rc, not 3"
  [ "$(echo "$err" | wc -l)" = 1 ] || fail "$kind read-only home: not one line"
  [[ "$err" == *"The folder $work/home/"*" cannot be written (Read-only file system)"* ]] ||
    fail "$kind read-only home: the line does not name the folder and the cause"
  [ ! -e "$work/jobs/pic_png.ziz" ] || fail "$kind read-only home: a design was made"
done

# The workstation under a read-only home names the folder too, not a log it could not write
# (offscreen, where its box is logged).
rm -rf "$work/home" && mkdir -p "$work/home"
err=$(unshare -m bash -c 'mount --bind -o ro "$1" "$1" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
  -u XDG_DATA_HOME HOME="$1" QT_QPA_PLATFORM=offscreen "$2"' _ "$work/home" "$program" 2>&1 >/dev/null)
rc=$?
echo "the workstation under a read-only home: exit $rc: $err"
[ "$rc" = 3 ] && [[ "$err" == *"The folder $work/home/"*" cannot be written (Read-only file system)"* ]] &&
  [[ "$err" != *WeftoraneLog* ]] || fail "the workstation did not name the folder"

# Without HOME: root's home from the password database, on a tmpfs of its own here.
root_home=$(getent passwd 0 | cut -d: -f6)
unset_out=$(cd "$work/jobs" && unshare -m bash -c 'mount -t tmpfs none "$1" && cd "$2" &&
  env -i PATH=/usr/bin:/bin "$3" -c pic.png >/dev/null 2>&1; echo "exit $?"; ls -d "$1"/.local/share/Weftorane 2>&1' \
  _ "$root_home" "$work/jobs" "$program")
echo "HOME unset: $unset_out"
[[ "$unset_out" == "exit 0"* ]] || fail "the job without HOME did not run"
[[ "$unset_out" == *"$root_home/.local/share/Weftorane" ]] || fail "the job without HOME kept no data in $root_home"
for top in /.config /.cache /.local; do [ ! -e "$top" ] || fail "the job without HOME made $top"; done
rm -f "$work/jobs/pic_png.ziz"
if id nobody >/dev/null 2>&1 && [ ! -d "$(getent passwd nobody | cut -d: -f6)" ]; then
  chmod 777 "$work/jobs"
  err=$(cd "$work/jobs" && env -i PATH=/usr/bin:/bin setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$program" -c pic.png 2>&1 >/dev/null)
  rc=$?
  echo "HOME unset, no home in the password database: exit $rc: $err"
  [ "$rc" = 3 ] && [[ "$err" == *"no home folder is known"* ]] || fail "a user without a home was not told"
fi

# Names as a file manager hands them.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
export XDG_DATA_HOME="$work/home/data"
rm -rf "$work/home" && mkdir -p "$work/home" "$work/url dir" && cp "$work/pic.png" "$work/url dir/"
"$program" -c "file://${work// /%20}/url%20dir/pic.png" >"$out/url.out" 2>&1 || fail "the file: address: $(cat "$out/url.out")"
[ -f "$work/url dir/pic_png.ziz" ] || fail "the file: address made no design beside its file"
# Names that are no UTF-8 text (Latin-1) open as the desktop opens them: the design goes into
# the picture's own folder, named as the name is shown (its other bytes as U+FFFD), and the job's
# line says so; its pixels are those of the same picture imported under a name that is text.
# Each case: the folder it runs in, the picture's name there, the name given (as bytes; "-- NAME"
# is two words), the design it makes, the line's words.
ppmmake red 20 30 >"$work/r.ppm" && ppmmake blue 20 30 >"$work/b.ppm"
pnmcat -lr "$work/r.ppm" "$work/b.ppm" | pnmtopng >"$work/two.png"
thumbnailer=$(dirname "$program")/veyra-thumbnailer
pixels() { "$thumbnailer" -s 64 "$1" "$work/thumb.png" && pngtopnm "$work/thumb.png" | md5sum; }
(cd "$work/jobs" && cp ../two.png . && "$program" -c two.png >/dev/null 2>&1) || fail "the picture under a text name"
want=$(pixels "$work/jobs/two_png.ziz")
latin=$work/latin && caf=$'caf\351' && dir=$latin/$'d\351r' && r=$'\xef\xbf\xbd'  # U+FFFD
mkdir -p "$latin" "$dir"
cases=(
  "$latin|$caf.png|$caf.png|$latin/caf${r}_png.ziz|$latin/caf$r.png is imported into $latin/caf${r}_png.ziz"
  "$dir|two.png|two.png|$dir/two_png.ziz|$latin/d${r}r/two.png is imported into $latin/d${r}r/two_png.ziz"
  "$work|$caf.png|$dir/$caf.png|$dir/caf${r}_png.ziz|$latin/d${r}r/caf$r.png is imported into $latin/d${r}r/caf${r}_png.ziz"
  "$latin|$caf.png|file://$latin/caf%E9.png|$latin/caf${r}_png.ziz|$latin/caf$r.png is imported into"
  "$latin|$caf.png|-- $caf.png|$latin/caf${r}_png.ziz|is imported into $latin/caf${r}_png.ziz"
)
for c in "${cases[@]}"; do
  IFS='|' read -r folder picture given made words <<<"$c"
  rm -f "$latin"/*.* "$dir"/*.*
  place=$folder && [[ "$given" == "$dir"/* ]] && place=$dir
  cp "$work/two.png" "$place/$picture"
  # shellcheck disable=SC2086 # "-- NAME" is two words
  err=$(cd "$folder" && "$program" -c $given 2>&1 >/dev/null)
  rc=$?
  echo "$(printf '%q' "$given") in $(printf '%q' "$folder"): exit $rc: $err"
  [ "$rc" = 0 ] || fail "$given: exit $rc"
  [ -f "$made" ] || fail "$given: no design $made: $(ls -b "$place")"
  [ "$(find "$latin" -name '*.ziz' | wc -l)" = 1 ] || fail "$given: a design elsewhere: $(find "$latin" -name '*.ziz')"
  [[ "$err" == *"$words"* ]] || fail "$given: the line does not say \"$words\""
  [ "$(pixels "$made")" = "$want" ] || fail "$given: the design's pixels are not the picture's"
  [ -z "$(find "$XDG_RUNTIME_DIR" -name 'veyra-names*')" ] || fail "$given: the aliases stayed"
done
err=$("$program" -c "$latin/"$'gone\351.png' 2>&1 >/dev/null)
echo "a missing name that is no text: exit $?: $err"
[[ "$err" == *"gone$r.png"* ]] || fail "a missing name that is no text is not named as shown"

# Two jobs at once: the second waits for the first, naming it, and starts as it ends (it tests
# the lock ten times a second), not seconds later. The first is held (SIGSTOP) once it has the
# lock, so that the second surely comes while it runs.
lock="$XDG_RUNTIME_DIR/{14CE9CDB-AEE9-11D3-821B-00508B03223A}.lock"
"$program" -c "$work/jobs/pic.png" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 200); do [ "$(head -n 1 "$lock" 2>/dev/null)" = "$first" ] && break; sleep 0.02; done
kill -STOP "$first"
[ "$(head -n 1 "$lock" 2>/dev/null)" = "$first" ] || { kill -KILL "$first"; fail "the first job took no lock"; }
cp "$work/pic.png" "$work/jobs/second.png"
"$program" -c "$work/jobs/second.png" >/dev/null 2>"$out/second.err" &
second=$!
for _ in $(seq 1 300); do grep -q "waiting" "$out/second.err" && break; sleep 0.05; done
kill -CONT "$first"
wait "$first" || fail "the first job failed"
first_end=${EPOCHREALTIME/./}
wait "$second" || fail "the second job failed: $(cat "$out/second.err")"
after=$(((${EPOCHREALTIME/./} - first_end) / 1000))
cat "$out/second.err"
echo "the second job ended $after ms after the first"
grep -q "waiting for the running job (process $first)" "$out/second.err" || fail "the second job did not name the first"
[ -f "$work/jobs/second_png.ziz" ] || fail "the second job made no design"
((after < 2500)) || fail "the second job ended $after ms after the first"
echo "ok"
