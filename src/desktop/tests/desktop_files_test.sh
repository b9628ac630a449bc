#!/usr/bin/env bash
# The installed desktop files in a private data folder, read by the desktop's own tools:
# design files get the design type by name and, without an extension, by their header in
# both byte orders, while the design's companions do not; the program's desktop entry is
# valid and the default for designs. Skips (exit 77) where a tool is not installed.
# Argument: the folder of the installed files (src/desktop/share).
set -uo pipefail
share=$1
for tool in update-mime-database xdg-mime mimetype gio desktop-file-validate update-desktop-database; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for var in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME; do
  mkdir -p "$home/${var,,}"
  export "$var=$home/${var,,}"
done
# Only the private folder and the system's own types; no desktop session to ask.
export XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP= DE= KDE_FULL_SESSION= GNOME_DESKTOP_SESSION_ID=
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/thumbnailers"
cp "$share/veyra.xml" "$XDG_DATA_HOME/mime/packages/"
cp "$share/veyra.desktop" "$XDG_DATA_HOME/applications/"
cp "$share/veyra.thumbnailer" "$XDG_DATA_HOME/thumbnailers/"
update-mime-database "$XDG_DATA_HOME/mime" || { echo "update-mime-database failed"; exit 1; }
update-desktop-database "$XDG_DATA_HOME/applications" || { echo "update-desktop-database failed"; exit 1; }

files=$home/files && mkdir -p "$files"
header() { printf "$1"; head -c 98 /dev/zero; printf 'rest of the design'; }
header 'II\x88\x13WEFTORANE\0' >"$files/D.ziz"
header 'II\x88\x13WEFTORANE\0' >"$files/intel"
header 'MM\x13\x88WEFTORANE\0' >"$files/motorola"
cp "$files/D.ziz" "$files/D.ziz.tag"
cp "$files/D.ziz" "$files/D.ziz.tmp"
header 'II\x88\x13WEFTORANX\0' >"$files/other"

failures=0
expect() {  # what, got, wanted
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}
design=application/x-weftorane-document
for f in D.ziz intel motorola; do
  expect "xdg-mime $f" "$(xdg-mime query filetype "$files/$f")" "$design"
  expect "gio $f" "$(gio info -a standard::content-type "$files/$f" | sed -n 's/^ *standard::content-type: //p')" "$design"
done
for f in D.ziz.tag D.ziz.tmp other; do
  got=$(xdg-mime query filetype "$files/$f")
  [ "$got" = "$design" ] && { echo "FAIL: xdg-mime calls $f a design"; failures=$((failures + 1)); }
  got=$(gio info -a standard::content-type "$files/$f" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$design" ] && { echo "FAIL: gio calls $f a design"; failures=$((failures + 1)); }
done
header 'MM\x13\x88WEFTORANE\0' >"$files/E.t32"
expect "xdg-mime E.t32" "$(xdg-mime query filetype "$files/E.t32")" application/x-tessarow-document
# Every kind of both older generations is known by its name.
for f in P.p08 P.p16 G.g08 D.d08 D.d16; do
  : >"$files/$f"
  expect "xdg-mime $f" "$(xdg-mime query filetype "$files/$f")" application/x-tessarow-document
done
# (".pub" is also the desktop's Microsoft Publisher type, with the same weight.)
for f in A.c24 A.c15 A.c08 A.grt A.sep A.arv; do
  : >"$files/$f"
  expect "xdg-mime $f" "$(xdg-mime query filetype "$files/$f")" application/x-ravelin-document
done
desktop-file-validate "$share/veyra.desktop" || { echo "FAIL: desktop-file-validate"; failures=$((failures + 1)); }
expect "default application" "$(xdg-mime query default "$design")" veyra.desktop
# One file per start: each start hands its file to the running workstation (the command line
# joins plain words into one name, so a list of files would open the first alone).
expect "program Exec" "$(sed -n 's/^Exec=//p' "$share/veyra.desktop")" "veyra %f"
# The thumbnailer entry runs the program with the size, the file's URI and the output.
expect "thumbnailer Exec" "$(sed -n 's/^Exec=//p' "$share/veyra.thumbnailer")" "veyra-thumbnailer -s %s %u %o"
expect "thumbnailer types" "$(sed -n 's/^MimeType=//p' "$share/veyra.thumbnailer")" \
  "application/x-weftorane-document;application/x-tessarow-document;application/x-ravelin-document;"
[ "$failures" = 0 ] && echo "desktop files: all checks passed"
exit $((failures > 0))
