#pragma once
// What the open-area window reads of its design: the current package, the colorway's screen
// order in it and which screens the window lists.
#include <cstdint>
#include <vector>

#include "platform/com_ptr.h"

struct IPattern;
struct IScreenInfo;

namespace veyra::open_area {

struct DesignScreens {
  unsigned short package = 0;
  unsigned short n = 0;  // the current colorway's number of screens
  std::vector<unsigned short> sequence, inverse;
  // Below n; outside package 0 also its place in the package's order.
  bool listed(unsigned short screen) const;
  // The screen's place in the order, or -1.
  int positionOf(unsigned short screen) const;
};

DesignScreens designScreens(IPattern* design);
ComPtr<IScreenInfo> screenInfoOf(IPattern* design);
// W × H of the design.
std::uint64_t designSize(IPattern* design);

}  // namespace veyra::open_area
