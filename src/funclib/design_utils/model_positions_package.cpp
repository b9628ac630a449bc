// Model position lists of one package.
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_positions.h"
#include "funclib/design_utils/model_positions_p.h"

using namespace veyra::design_utils;

// Returns 2 when the package has a picture and 1 when it has none, since a negative position adds
// nothing and the background is always in the list. A missing container is an error, not an empty
// result.
unsigned short GetArrayForPictureOn(IPattern* pattern, unsigned short package, _ModelPosition** out,
                                    unsigned short opacity, _EDisplayMode mode) {
  requireListArguments(pattern, out);
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(container.Get());
  short position = -1;
  VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
  std::vector<_ModelPosition> found;
  if (position >= 0) found.push_back({package, static_cast<unsigned short>(position)});
  return handOutList(pattern, found, out, opacity, mode);
}

unsigned short GetArrayForScreenOn(IPattern* pattern, unsigned short screen, unsigned short package,
                                   _ModelPosition** out, unsigned short opacity, _EDisplayMode mode) {
  requireListArguments(pattern, out);
  std::vector<_ModelPosition> found;
  // The screen count comes from the requested package itself, not from package 0 as in
  // GetArrayForScreensOn.
  if (screensOf(pattern, package) >= 2) {
    const short position = screenPosition(screenInfoOf(pattern).Get(), screen, package);
    if (position >= 0) found.push_back({package, static_cast<unsigned short>(position)});
  }
  return handOutList(pattern, found, out, opacity, mode);
}

unsigned short GetArrayForScreensOn(IPattern* pattern, unsigned short count, const unsigned short* screens,
                                    unsigned short package, _ModelPosition** out, unsigned short opacity,
                                    _EDisplayMode mode) {
  requireListArguments(pattern, out);
  std::vector<_ModelPosition> found;
  // The screen array is looked at only when there is something to list, so a null array is
  // accepted with a count of 0 or while package 0 has fewer than 2 screens.
  if (count > 0 && screensOf(pattern, 0) >= 2) {
    VEYRA_REQUIRE_IN(screens);
    const ComPtr<IScreenInfo> info = screenInfoOf(pattern);
    // Screens without a model are dropped and repeated numbers stay repeated. Screens 3, 1, 3 with
    // positions 5, -1, 5 give the background and {package,5} twice, so the return value is 3 and
    // entries cannot be matched to the input by index.
    for (unsigned short i = 0; i < count; ++i) {
      const short position = screenPosition(info.Get(), screens[i], package);
      if (position >= 0) found.push_back({package, static_cast<unsigned short>(position)});
    }
  }
  return handOutList(pattern, found, out, opacity, mode);
}
