#!/usr/bin/env bash
# The installed workstation on its own: the runtime installed into a temporary prefix, then,
# with the whole checkout (and so the build tree) hidden under an empty folder in a private
# mount namespace, the program's version, a background import, the thumbnailer, the desktop's
# tools on the prefix's files and the first start of a fresh user on a virtual display, which
# must reach the main window without a message box. Skips (77) where a tool is missing or no
# private mount namespace can be made (not root).
# Arguments: the build folder, the checkout.
set -uo pipefail
build=$1
checkout=$2
for tool in unshare cmake readelf convert identify update-mime-database update-desktop-database xdg-mime gio \
  desktop-file-validate Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace (needs root)"; exit 77; }

# Outside the checkout, which the checks hide (the test preset's temporary folder lies in it).
work=$(TMPDIR=/tmp mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" --component runtime >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
here=$(dirname "$0")
cp "$checkout/src/testsupport/virtual_display.sh" "$here/installed_tree_checks.sh" "$work/"
unshare -m bash -c 'mount -t tmpfs none "$3" && mount -t tmpfs none "$1" && exec bash "$2/installed_tree_checks.sh" "$2" "$1"' \
  _ "$checkout" "$work" "$build"
