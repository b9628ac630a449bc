# The steps of the vector tools' tests on a virtual display: millimetres of the design to
# screen points, a drag between two of them, and the test design opened and panned so that
# its first repeat's lower left corner lies at (view_x, view_y).
px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
drag_mm() {
  at "$(px "$1")" "$(py "$2")" && xdotool mousedown 1 && sleep 0.2
  at "$(px $((($1 + $3) / 2)))" "$(py $((($2 + $4) / 2)))"
  at "$(px "$3")" "$(py "$4")" && sleep 0.2 && xdotool mouseup 1 && await_input_handled
}
# The design's first repeat brought into the view, its lower left corner at (88, 477).
# The design window opens over the whole work area with its repeat fitted, so that at 100 %
# the view keeps about the design's middle: one Ctrl drag of (233, -155) brings the corner
# from there.
open_and_pan() {
  open_file "$home/v.ziz" || fail "no open dialog"
  await_still
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && await_input_handled
  at 300 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
  at 400 250 && at 533 145 && xdotool mouseup 1 && xdotool keyup ctrl && await_input_handled
  # The pointer at rest where the references show its marks on the rulers.
  at 151 280
  view_x=88 view_y=477
}
# With $1 = 1 each screenshot becomes its reference instead of being compared with it.
record_references_if() {
  [ "$1" = 1 ] || return 0
  shot() {
    await_still
    import -window root "$out/$1-full.png"
    convert "$out/$1-full.png" -crop 920x505+0+50 +repage "$references/$1.png"
    cp "$references/$1.png" "$out/$1.png"
    echo "recorded $1"
  }
}
# The vector editing plug-ins of $plugins linked into the session's plug-in folder, and the
# test design made by $maker as $home/v.ziz.
make_vector_design() {
  for p in shapewright vectoredithost; do
    [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
    ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
  done
  "$maker" "$home/v.ziz" "$plugins" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }
}
# The host's tool at x $1 of its tool bar taken (the dialog's window in $host).
tool() { xdotool mousemove --window "$host" "$1" 28 click 1 && await_input_handled; }
# The program started (veyra_pid), the test design opened and panned, and Functions > Vector
# editing picked: its dialog ($host) moved beside the design window.
start_vector_editing() {
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_frame || await_main_window || fail "the main window was not shown"
  open_and_pan
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 700 110 && await_still
}
