# Sourced by the setup sheet's virtual-display tests: the user's general settings as the
# program stored them in registry.ini, read with Python (Debian's python where it is).
py=${py:-python3}
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
# A general setting of the user's registry.ini: its value as stored (dwords as numbers).
setting() {
  "$py" - "$ini" "$1" <<'PY'
import sys, urllib.parse
want = sys.argv[2]
for line in open(sys.argv[1], encoding="utf-8"):
    key, _, value = line.rstrip("\n").partition("=")
    name = urllib.parse.unquote(key.split("\\")[-1])
    if "General%20Settings" in key and name == want:
        print(int(value[6:], 16) if value.startswith("dword:") else value)
        break
PY
}
# Waits up to 8 s for general setting $1 to match the pattern $2 (a loaded machine writes late).
stored() {
  for _ in $(seq 1 40); do
    # shellcheck disable=SC2053 # $2 is a pattern
    [[ "$(setting "$1")" == $2 ]] && return 0
    sleep 0.2
  done
  return 1
}
