# The steps of the vector tools' tests on a virtual display: millimetres of the design to
# screen points, a drag between two of them, and the test design opened and panned so that
# its first repeat's lower left corner lies at (view_x, view_y).
px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
drag_mm() {
  at "$(px "$1")" "$(py "$2")" && xdotool mousedown 1 && sleep 0.2
  at "$(px $((($1 + $3) / 2)))" "$(py $((($2 + $4) / 2)))"
  at "$(px "$3")" "$(py "$4")" && sleep 0.2 && xdotool mouseup 1 && sleep 0.8
}
# The design's first repeat brought into the view, its lower left corner at (88, 477).
open_and_pan() {
  open_file "$home/v.ziz" || fail "no open dialog"
  sleep 2
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && sleep 0.3
  for _ in 1 2 3; do
    at 100 200 && xdotool keydown ctrl && sleep 0.2 && xdotool mousedown 1 && sleep 0.2
    at 400 250 && at 720 357 && sleep 0.2 && xdotool mouseup 1 && xdotool keyup ctrl && sleep 0.6
  done
  # The vector information bar narrows the view: one more drag back to the left.
  at 600 300 && xdotool keydown ctrl && sleep 0.2 && xdotool mousedown 1 && sleep 0.2
  at 400 290 && at 151 280 && sleep 0.2 && xdotool mouseup 1 && xdotool keyup ctrl && sleep 0.6
  view_x=88 view_y=477
}
