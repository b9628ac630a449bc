/*
 * Fetches the parts of a design that the model queries work on and reads simple values from them.
 * The getters build on each other: partOf checks the design, the call and the returned part,
 * currentColorwayOf goes through the colour information, and modelAt goes through the package's
 * container. Interfaces come back as owning pointers, so callers need not release them. Positions
 * are signed, and a negative one means no model.
 */
#include "funclib/design_utils/model_queries_access_p.h"

#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"

namespace veyra::design_utils::detail {

namespace {

// Takes the getter as a member pointer, so design-wide parts share one set of checks. T is deduced
// from the getter's out parameter, and a call that succeeds but gives no part is still an error.
template <class T>
ComPtr<T> partOf(IPattern* pattern, HRESULT (IPattern::*getter)(T**)) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<T> part;
  VEYRA_CHECK((pattern->*getter)(part.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(part.Get());
  return part;
}

}  // namespace

ComPtr<IColorInfo> colorInfoOf(IPattern* pattern) { return partOf(pattern, &IPattern::GetColorInfo); }
ComPtr<IScreenInfoHeader> screenHeaderOf(IPattern* pattern) { return partOf(pattern, &IPattern::GetScreenInfoHeader); }
ComPtr<IScreenInfo> screenInfoOf(IPattern* pattern) { return partOf(pattern, &IPattern::GetScreenInfo); }

ComPtr<IImageModelContainer> containerOf(IPattern* pattern, unsigned short package) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(container.Get());
  return container;
}

ComPtr<IColorwayHeader> currentColorwayOf(IPattern* pattern) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  unsigned short current = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
  ComPtr<IColorwayHeader> colorway;
  VEYRA_CHECK(info->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf()), info.Get());
  VEYRA_REQUIRE_IN(colorway.Get());
  return colorway;
}

// The colours are another interface of the colorway object itself, so this asks for that interface
// instead of fetching a separate part.
ComPtr<IColorwayColor> coloursOf(IColorwayHeader* colorway) {
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(colorway, colours.ReleaseAndGetAddressOf()), colorway);
  VEYRA_REQUIRE_IN(colours.Get());
  return colours;
}

ComPtr<IColorwayColor> currentColoursOf(IPattern* pattern) { return coloursOf(currentColorwayOf(pattern).Get()); }

unsigned short screensWithoutBlotch(IColorwayHeader* colorway) {
  unsigned short n = 0;
  char blotch = 0;
  VEYRA_CHECK(colorway->GetNrOfScreens(&n, &blotch), colorway);
  // With the blotch, 5 screens become 4. A count of 0 stays 0 instead of wrapping to 65535.
  return blotch && n > 0 ? static_cast<unsigned short>(n - 1) : n;
}

std::vector<unsigned short> sequenceOf(IColorwayHeader* colorway, unsigned short package) {
  unsigned short count = 0;
  unsigned short* raw = nullptr;
  VEYRA_CHECK(colorway->GetSequence(package, &count, &raw, 0), colorway);
  // Owns the raw array before the copy is made, so it is freed even if building the vector throws.
  const TaskArray<unsigned short> owned(raw);
  if (!raw) return {};
  return {raw, raw + count};
}

unsigned short screensOfColorInfo(IColorInfo* info) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(0, &n), info);
  return n;
}

short picturePosition(IPattern* pattern, unsigned short package) {
  const ComPtr<IImageModelContainer> container = containerOf(pattern, package);
  short position = -1;
  VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
  return position;
}

// The position is returned as it is, negative included; modelAt takes it directly, so callers need
// no test between the two.
short screenModelPosition(IPattern* pattern, unsigned short package, unsigned short screen) {
  const ComPtr<IScreenInfo> info = screenInfoOf(pattern);
  short position = -1;
  VEYRA_CHECK(info->GetImageModelPosition(screen, package, &position), info.Get());
  return position;
}

ComPtr<IImageModel> modelAt(IPattern* pattern, unsigned short package, int position) {
  // Position is an int so that a short of -1 and the full unsigned short range both fit: -1 stops
  // here, while 65535 stays positive and goes on to the container. This test comes before the
  // container is fetched, so nothing is asked of the design for a negative position.
  if (position < 0) return {};
  const ComPtr<IImageModelContainer> container = containerOf(pattern, package);
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              container.Get());
  // May be null after a successful call, so callers test it before use.
  return model;
}

}  // namespace veyra::design_utils::detail
