/*
 * Builds lists of model positions across the packages of a design and sets the design's
 * alternative display to go with them. Each public function checks its arguments, collects the
 * entries it wants in a vector and ends in handOutList, which puts the background in front,
 * allocates the array and sets opacity and mode. The helpers outside the unnamed namespace also
 * serve the lists for one package and for the current view.
 */
#include "funclib/design_utils/model_positions.h"

#include <algorithm>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"
#include "funclib/design_utils/model_positions_p.h"

namespace veyra::design_utils {

namespace {
constexpr _ModelPosition kBackground{0, 0xFFFF};
}  // namespace

// The out pointer is checked and cleared before the design is, so a call refused for a null design
// still leaves the caller with a null list rather than an old pointer.
void requireListArguments(IPattern* pattern, _ModelPosition** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  VEYRA_REQUIRE_IN(pattern);
}

// The result of the opacity call decides whether the design takes part at all. It goes to
// patternCarries before VEYRA_CHECK, because checking first would turn a design without these
// settings into an exception. The mode is set only after the opacity was accepted.
void setAlternativeDisplay(IPattern* pattern, unsigned short opacity, _EDisplayMode mode) {
  const HRESULT hr = pattern->SetAlternativeBlendOpacity(opacity);
  if (!patternCarries(hr)) return;
  VEYRA_CHECK(hr, pattern);
  VEYRA_CHECK(pattern->SetAlternativeDisplayMode(mode), pattern);
}

unsigned short handOutList(IPattern* pattern, const std::vector<_ModelPosition>& found, _ModelPosition** out,
                           unsigned short opacity, _EDisplayMode mode) {
  // The count includes the background and must fit an unsigned short: 65534 found entries give
  // 65535, while 65535 would wrap to 0.
  if (found.size() >= 0xFFFF) VEYRA_THROW(err::ValueOutOfKind);
  const auto count = static_cast<unsigned short>(found.size() + 1);
  auto* list = new _ModelPosition[count];
  list[0] = kBackground;
  std::copy(found.begin(), found.end(), list + 1);
  *out = list;
  // The list is already in the caller's pointer here, so an exception from the display calls does
  // not lose the array.
  setAlternativeDisplay(pattern, opacity, mode);
  return count;
}

unsigned short packagesOf(IPattern* pattern) {
  unsigned short n = 0;
  VEYRA_CHECK(pattern->GetNrOfPackages(&n), pattern);
  return n;
}

unsigned short screensOf(IPattern* pattern, unsigned short package) {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short screens = 0;
  VEYRA_CHECK(header->GetNrOfScreens(package, &screens), header.Get());
  return screens;
}

ComPtr<IScreenInfo> screenInfoOf(IPattern* pattern) {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(info.Get());
  return info;
}

// Starting at -1 makes a successful call that writes nothing read as no model.
short screenPosition(IScreenInfo* info, unsigned short screen, unsigned short package) {
  short position = -1;
  VEYRA_CHECK(info->GetImageModelPosition(screen, package, &position), info);
  return position;
}

}  // namespace veyra::design_utils

using namespace veyra::design_utils;

unsigned short GetArrayForBackground(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                     _EDisplayMode mode) {
  requireListArguments(pattern, out);
  return handOutList(pattern, {}, out, opacity, mode);
}

// A package without a picture adds no entry, so the result can be shorter than the number of
// packages plus one.
unsigned short GetArrayForPictureOnInAllPackages(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                                 _EDisplayMode mode) {
  requireListArguments(pattern, out);
  std::vector<_ModelPosition> found;
  for (unsigned short p = 0, n = packagesOf(pattern); p < n; ++p) {
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(pattern->GetImageModelContainer(p, container.ReleaseAndGetAddressOf()), pattern);
    VEYRA_REQUIRE_IN(container.Get());
    short position = -1;
    VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
    if (position >= 0) found.push_back({p, static_cast<unsigned short>(position)});
  }
  return handOutList(pattern, found, out, opacity, mode);
}

unsigned short GetArrayForScreensOnInAllPackages(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                                 _EDisplayMode mode) {
  requireListArguments(pattern, out);
  const unsigned short screens = screensOf(pattern, 0);
  std::vector<_ModelPosition> found;
  // The count includes background screen 0, so fewer than 2 means there is nothing to list. With 3
  // screens and 2 packages, positions 4 and -1 in package 0 and 2 and 3 in package 1 give the
  // background, {0,4}, {1,2}, {1,3} and a return value of 4.
  if (screens >= 2) {
    const ComPtr<IScreenInfo> info = screenInfoOf(pattern);
    for (unsigned short p = 0, n = packagesOf(pattern); p < n; ++p)
      for (unsigned short s = 1; s < screens; ++s) {
        const short position = screenPosition(info.Get(), s, p);
        if (position >= 0) found.push_back({p, static_cast<unsigned short>(position)});
      }
  }
  return handOutList(pattern, found, out, opacity, mode);
}

unsigned short GetArrayForScreenOnInAllPackages(IPattern* pattern, unsigned short screen, _ModelPosition** out,
                                                unsigned short opacity, _EDisplayMode mode) {
  requireListArguments(pattern, out);
  std::vector<_ModelPosition> found;
  // Package 0 alone decides whether screens are looked up; the requested number itself goes to the
  // screen information as given.
  if (screensOf(pattern, 0) >= 2) {
    const ComPtr<IScreenInfo> info = screenInfoOf(pattern);
    for (unsigned short p = 0, n = packagesOf(pattern); p < n; ++p) {
      const short position = screenPosition(info.Get(), screen, p);
      if (position >= 0) found.push_back({p, static_cast<unsigned short>(position)});
    }
  }
  return handOutList(pattern, found, out, opacity, mode);
}
