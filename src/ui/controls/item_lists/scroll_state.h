#pragma once
// A scroll bar's range, page and position as the lists keep them: the position lies between
// the minimum and maximum − page + 1 (the classic scroll bar's rule), in full ints, so long
// lists scroll past 32767 pixels. The QScrollBar only shows it.
#include <algorithm>

class QScrollBar;

namespace veyra::controls::harrowgate {

// The scroll codes of the scroll messages.
enum ScrollCode : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

struct ScrollState {
  int min = 0, max = 0, page = 0, pos = 0;

  int highestPos() const { return std::max(min, max - std::max(page - 1, 0)); }
  void setPos(int p) { pos = std::clamp(p, min, highestPos()); }
  bool operator==(const ScrollState&) const = default;
};

// The bar shows the state (its signals blocked).
void showScrollState(QScrollBar& bar, const ScrollState& s);

// The scroll code of a user's action on a bar (QAbstractSlider::SliderAction), -1 for none.
int scrollCodeOfAction(int action);

}  // namespace veyra::controls::harrowgate
