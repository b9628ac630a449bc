#!/usr/bin/env bash
# Where the program lives, tried with background jobs as a shop's scripts start them: a home
# that takes no file (new and used) is named in one line; without HOME the home comes from the
# password database (root's home, on a private tmpfs) and nothing is made at the top of the file
# system, and a user without one is told; a "file:" address and a name that is no UTF-8 text;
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
cp "$work/pic.png" "$work/jobs/"$'caf\351.png'
err=$("$program" -c "$work/jobs/"$'caf\351.png' 2>&1 >/dev/null)
rc=$?
echo "a name that is no UTF-8 text: exit $rc: $err"
[ "$rc" = 1 ] && [[ "$err" == *'caf\351.png" is not UTF-8 text'* ]] || fail "the name that is no text was not told so"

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
