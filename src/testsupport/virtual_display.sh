# Sourced by the end-to-end scripts that drive the real program: a virtual X display of the
# script's own (Xvfb picks its number) and a private home with its XDG folders.

# Makes a private home under $1 and points HOME, the XDG folders and the plug-in folder there.
private_home() {
  for var in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME; do
    mkdir -p "$1/${var,,}"
    export "$var=$1/${var,,}"
  done
  export XDG_RUNTIME_DIR="$1/runtime" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  export VEYRA_PLUGIN_DIR="$1/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
}

# Starts Xvfb with a screen of $2 (e.g. 1024x640x24), its display number written to the file
# $1; sets xvfb_pid and DISPLAY. Fails when no display comes up.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$1" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$1" ] || return 1
  export DISPLAY=":$(head -n 1 "$1")"
}
