#!/usr/bin/env bash
# The checks of installed_tree_test.sh, run from a copy in the temporary folder while the
# checkout is hidden. Arguments: the temporary folder (prefix in usr/), the hidden checkout.
set -uo pipefail
work=$1
checkout=$2
prefix=$work/usr
source "$work/virtual_display.sh"
failures=0
# The checks count their failures and go on (unlike the display's fail, which stops).
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -z "$(ls -A "$checkout")" ] || { echo "FAIL: the checkout is still visible"; exit 1; }

# Only the runtime: the programs (with the file printers' converter), libraries found by relative paths, nothing of the tests.
programs=$(ls "$prefix/bin" | tr '\n' ' ')
[ "$programs" = "veyra veyra-board veyra-pellacor veyra-thumbnailer " ] || fail "bin holds '$programs'"
while IFS= read -r elf; do
  path=$(readelf -d "$elf" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p; s/.*(RPATH).*\[\(.*\)\]/\1/p')
  [[ -z "$path" || "$path" == '$ORIGIN'* ]] || fail "$elf searches $path"
done < <(find "$prefix" -type f \( -name '*.so' -o -perm -u+x \) -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
find "$prefix" \( -name '*_tests' -o -name '*_bench' -o -name '*test*.so' \) | grep . && fail "test files installed"

home=$work/home
mkdir -p "$home"
use_private_folders "$home"
export PATH=$prefix/bin:/usr/bin:/bin
unset VEYRA_PLUGIN_DIR LD_LIBRARY_PATH
veyra=$prefix/bin/veyra

version=$(env -u DISPLAY "$veyra" --version 2>&1) || fail "veyra --version: $version"
[[ "$version" == *[0-9].[0-9]* ]] || fail "veyra --version printed '$version'"

files=$work/files && mkdir -p "$files"
convert -size 600x400 gradient:red-blue -depth 8 -type TrueColor "$files/scan.tif" || fail "no TIFF made"
env -u DISPLAY "$veyra" --quiet -c "$files/scan.tif" >"$work/job.log" 2>&1 || fail "veyra -c: $(cat "$work/job.log")"
design=$files/scan_tif.ziz
[ -s "$design" ] || fail "no design from veyra -c"
veyra-thumbnailer -s 128 "$design" "$work/thumb.png" || fail "veyra-thumbnailer"
setting=$(echo code | env -u DISPLAY veyra-board --digest 2>&1)
[[ "$setting" == \[*\]*ServiceAccessCode=pbkdf2-sha256\$* ]] || fail "veyra-board --digest printed '$setting'"
[ "$(identify -format '%w' "$work/thumb.png" 2>/dev/null)" = 128 ] || fail "the thumbnail is not 128 wide"

# The desktop, reading only the prefix's files and the system's own.
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_CURRENT_DESKTOP= DE=
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
type=application/x-weftorane-document
[ "$(xdg-mime query filetype "$design")" = $type ] || fail "xdg-mime calls the design $(xdg-mime query filetype "$design")"
[ "$(xdg-mime query default $type)" = veyra.desktop ] || fail "the default for designs is $(xdg-mime query default $type)"
gio info -a standard::content-type "$design" | grep -q "content-type: $type" || fail "gio info"
desktop-file-validate "$prefix/share/applications/veyra.desktop" || fail "desktop-file-validate"
for size in 16 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/veyra.png" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "no ${size} px icon"
done
# The thumbnailer entry's Exec line, filled in as a file manager fills it in.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/veyra.thumbnailer")
exec_line=${exec_line//%s/256}
exec_line=${exec_line//%u/"file://$design"}
exec_line=${exec_line//%o/"$work/entry.png"}
bash -c "$exec_line" 2>"$work/entry.log" || fail "the thumbnailer entry's command: $exec_line"
# A thumbnail is at most the size asked for and the design's stored overview.
width=$(identify -format '%w' "$work/entry.png" 2>/dev/null)
[[ "$width" =~ ^[0-9]+$ ]] && [ "$width" -ge 100 ] && [ "$width" -le 256 ] ||
  fail "the entry's thumbnail is ${width:-missing} wide: $(cat "$work/entry.log")"

# A fresh user's first start reaches the main window, and no message box is shown.
start_virtual_display "$home"
QT_QPA_PLATFORM=xcb "$veyra" >"$work/gui.log" 2>&1 &
veyra_pid=$!
frame=
for _ in $(seq 1 60); do
  small=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
  # The splash stays while a loaded machine converts the new user's database; it goes by itself.
  # A window that closed after the search (the splash going) has no type left to read.
  if [ -n "$small" ]; then
    type=$(xprop -id "$small" _NET_WM_WINDOW_TYPE 2>/dev/null) || type=gone
    [[ "$type" == gone || "$type" == *_NET_WM_WINDOW_TYPE_SPLASH* ]] && small=
  fi
  if [ -n "$small" ]; then
    import -window root "$work/message.png" 2>/dev/null
    fail "the first start showed a message box: $(xdotool getwindowname "$small" 2>/dev/null)"
    break
  fi
  top=$(program_windows | head -n 1)
  [ -n "$top" ] && [ "${top#* }" -gt 800 ] && { frame=${top% *}; break; }
  sleep 0.5
done
[ -n "$frame" ] || [ "$failures" -gt 0 ] || fail "no main window: $(cat "$work/gui.log")"
if [ -n "$frame" ]; then
  sleep 2
  [ "$(program_windows | wc -l)" -eq 1 ] || fail "a second window opened after the main window"
fi
kill "$veyra_pid" 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
wait 2>/dev/null

[ "$failures" = 0 ] && echo "installed tree: all checks passed"
exit $((failures > 0))
