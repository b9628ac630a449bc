/*
 * Builds arrays of package number and model position pairs for a design, led in every case by the
 * background entry. Each public function checks its arguments, gathers its pairs in a vector and
 * ends in handOut, which copies them into a new[] array that the caller has to delete[] and then
 * sets the design's alternative opacity and mode. A failure while gathering leaves the caller's
 * pointer null, since only handOut stores an array there.
 */
#include "funclib/motivo/model_positions.h"

#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/motivo/error_numbers.h"
#include "platform/com_ptr.h"

namespace {

// Real positions come from a non-negative short, at most 32767, so none of them can equal 0xFFFF.
constexpr _ModelPosition kBackground{0, 0xFFFF};

// The list (background first) to the caller, then the design's alternative display.
unsigned short handOut(IPattern* pattern, const std::vector<_ModelPosition>& found, _ModelPosition** out,
                       unsigned short opacity, _EDisplayMode mode) {
  // The background entry has to fit the count too: 65534 found entries give 65535, and one more
  // would wrap to 0.
  if (found.size() >= 0xFFFF) VEYRA_THROW(veyra::motivo::err::CountOutOfRange);
  const auto count = static_cast<unsigned short>(found.size() + 1);
  auto* list = new _ModelPosition[count];
  list[0] = kBackground;
  std::copy(found.begin(), found.end(), list + 1);
  *out = list;
  // A design without the second display set keeps its own display.
  const HRESULT hr = pattern->SetAlternativeBlendOpacity(opacity);
  if (patternCarries(hr)) {
    VEYRA_CHECK(hr, pattern);
    VEYRA_CHECK(pattern->SetAlternativeDisplayMode(mode), pattern);
  }
  return count;
}

unsigned short packagesOf(IPattern* pattern) {
  unsigned short n = 0;
  VEYRA_CHECK(pattern->GetNrOfPackages(&n), pattern);
  return n;
}

void requireArguments(IPattern* pattern, _ModelPosition** out) {
  // The pointer is cleared before the pattern is checked, so a null pattern leaves it null as
  // well.
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  VEYRA_REQUIRE_IN(pattern);
}

}  // namespace

unsigned short GetArrayForBackground(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                     _EDisplayMode mode) {
  requireArguments(pattern, out);
  return handOut(pattern, {}, out, opacity, mode);
}

unsigned short GetArrayForPictureOnInAllPackages(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                                 _EDisplayMode mode) {
  requireArguments(pattern, out);
  std::vector<_ModelPosition> found;
  for (unsigned short p = 0, n = packagesOf(pattern); p < n; ++p) {
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(pattern->GetImageModelContainer(p, container.ReleaseAndGetAddressOf()), pattern);
    VEYRA_REQUIRE_IN(container.Get());
    short position = -1;
    VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
    // A negative position means no picture, and the package then adds no entry.
    if (position >= 0) found.push_back({p, static_cast<unsigned short>(position)});
  }
  return handOut(pattern, found, out, opacity, mode);
}

unsigned short GetArrayForScreensOnInAllPackages(IPattern* pattern, _ModelPosition** out, unsigned short opacity,
                                                 _EDisplayMode mode) {
  requireArguments(pattern, out);
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short screens = 0;
  VEYRA_CHECK(header->GetNrOfScreens(0, &screens), header.Get());
  std::vector<_ModelPosition> found;
  // With screen 0 alone the list is just the background entry, and the screen info is not fetched.
  if (screens >= 2) {
    ComPtr<IScreenInfo> info;
    VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
    VEYRA_REQUIRE_IN(info.Get());
    // The screen count of package 0 bounds every package: if it has 3, a fourth screen of another
    // package is not listed. Screen 0 is skipped even where it has a model.
    for (unsigned short p = 0, n = packagesOf(pattern); p < n; ++p)
      for (unsigned short s = 1; s < screens; ++s) {
        short position = -1;
        VEYRA_CHECK(info->GetImageModelPosition(s, p, &position), info.Get());
        if (position >= 0) found.push_back({p, static_cast<unsigned short>(position)});
      }
  }
  return handOut(pattern, found, out, opacity, mode);
}
