/*
 * Reads a design through its interfaces and hands back plain values: the current package with the
 * screen order of the current colorway in it, the screen information and the size in pixels. A
 * failed call or a missing interface ends in an exception, so callers get complete results or
 * none. The order is a snapshot; it has to be read again after the package, colorway or sequence
 * changes.
 */
#include "ui/items/open_area/design_screens.h"

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::open_area {
namespace {

ComPtr<IColorwayHeader> currentColorway(IPattern* design) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short current = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
  ComPtr<IColorwayHeader> colorway;
  VEYRA_CHECK(info->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf()), info.Get());
  VEYRA_REQUIRE_IN(colorway.Get());
  return colorway;
}

using SequenceGetter = HRESULT (IColorwayHeader::*)(unsigned short, unsigned short*, unsigned short**, char);

std::vector<unsigned short> sequenceOf(IColorwayHeader* colorway, unsigned short package, SequenceGetter get) {
  unsigned short count = 0;
  unsigned short* values = nullptr;
  // Set up before the call, so the array is freed also when the check or the copy into the vector
  // throws.
  const ScopeExit freeValues([&] { CoTaskMemFree(values); });
  VEYRA_CHECK((colorway->*get)(package, &count, &values, 0), colorway);
  // No array means an empty order, whatever the count says.
  if (!values) return {};
  return std::vector<unsigned short>(values, values + count);
}

}  // namespace

// In package 0 the number alone decides. Elsewhere the place must be below n too: with n = 4 and
// inverse {0, 9, 1}, screens 0 and 2 are listed, 1 has no valid place and 3 has no entry.
bool DesignScreens::listed(unsigned short screen) const {
  if (screen >= n) return false;
  return package == 0 || (screen < inverse.size() && inverse[screen] < n);
}

// Gives the stored place unchecked, which may be n or more for a screen that is not listed.
int DesignScreens::positionOf(unsigned short screen) const {
  return screen < inverse.size() ? int(inverse[screen]) : -1;
}

DesignScreens designScreens(IPattern* design) {
  DesignScreens d;
  // The package comes first: both sequences below are asked for in it.
  VEYRA_CHECK(design->GetCurrentPackage(&d.package), design);
  const ComPtr<IColorwayHeader> colorway = currentColorway(design);
  char blotch = 0;
  VEYRA_CHECK(colorway->GetNrOfScreens(&d.n, &blotch), colorway.Get());
  d.sequence = sequenceOf(colorway.Get(), d.package, &IColorwayHeader::GetSequence);
  d.inverse = sequenceOf(colorway.Get(), d.package, &IColorwayHeader::GetSequenceInverse);
  return d;
}

ComPtr<IScreenInfo> screenInfoOf(IPattern* design) {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  return info;
}

std::uint64_t designSize(IPattern* design) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
  // Widened before multiplying: 70000 × 70000 is 4,900,000,000, too much for 32 bits.
  return std::uint64_t(w) * h;
}

}  // namespace veyra::open_area
