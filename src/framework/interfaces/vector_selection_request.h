#pragma once
// The data of ObserverEvent_VectorObjShouldBeSelected: the objects a list of the design's
// vector objects asks to select or deselect. In memory only; it lives while the event runs.
#include <vector>

struct VectorSelectionRequest {
  static constexpr unsigned char kCtrl = 1, kShift = 2;
  // range: the two entries are the first and the last object of a range; otherwise each entry
  // is one object index and -1 entries mean nothing.
  std::vector<int> indexes;
  bool range = false;
  bool select = true;
  unsigned char modifiers = 0;
  int count() const { return static_cast<int>(indexes.size()); }
};
