/*
 * Answers the questions a screen row asks about a design: which colorway it shows, whether a
 * screen is the plain mesh or has a CMYK property, how its toggles look and whether a dragged
 * record may land on it. colorwayOf() fetches the interfaces, and its header and colours then
 * serve as arguments to the other functions. Nothing is cached, so each call reads the design's
 * present state. Failed interface calls go through the VEYRA_CHECK macros.
 */
#include "screen_rows.h"

#include "error_numbers.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"

namespace veyra::items {

ColorwayOf colorwayOf(IPattern* design, bool current, unsigned short colorway) {
  if (!design) VEYRA_THROW(err::NoDesign);
  ColorwayOf c;
  VEYRA_CHECK(design->GetColorInfo(c.info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(c.info.Get());
  // The current colorway's number overwrites the parameter, so the caller's number counts only
  // when current is false.
  if (current) VEYRA_CHECK(c.info->GetCurrentColorway(&colorway), c.info.Get());
  VEYRA_CHECK(c.info->GetColorwayHeader(colorway, c.header.ReleaseAndGetAddressOf()), c.info.Get());
  VEYRA_REQUIRE_IN(c.header.Get());
  // The colours are asked of the header object itself, so both pointers speak of the same
  // colorway.
  VEYRA_CHECK(queryInterface(c.header.Get(), c.colours.ReleaseAndGetAddressOf()), c.header.Get());
  VEYRA_REQUIRE_IN(c.colours.Get());
  return c;
}

bool isPlainMeshScreen(IColorwayHeader* header, short screen) {
  unsigned short count = 0;
  char blotch = 0;
  VEYRA_CHECK(header->GetNrOfScreens(&count, &blotch), header);
  // With the blotch on and a count of 5, screen 4 matches and screen 3 does not. The test for a
  // negative number keeps -1 from matching a count of 0.
  return blotch && screen >= 0 && count == screen + 1;
}

bool colorwayLocked(IColorwayHeader* header) {
  char lock = 0;
  VEYRA_CHECK(header->GetLockColorway(&lock), header);
  return lock != 0;
}

bool isCmykScreen(IPattern* design, unsigned short screen) { return cmykProperty(design, screen) != CMYKProperty_None; }

_ECMYKProperty cmykProperty(IPattern* design, unsigned short screen) {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  _ECMYKProperty property = CMYKProperty_None;
  VEYRA_CHECK(info->GetCMYKProperty(screen, &property), info.Get());
  return property;
}

namespace {

// The two flags are independent: Off gives an enabled toggle that is off, Ignore gives a disabled
// toggle that still looks on.
ToggleLook lookOf(_ESelectStatus status) { return {status != SelectStatus_Off, status != SelectStatus_Ignore}; }

}  // namespace

ToggleLook editToggleLook(IColorwayColor* colours, unsigned short screen, unsigned short package) {
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(colours->GetSelectedStatusForScreen(screen, package, &status, &found), colours);
  return lookOf(status);
}

ToggleLook mainToggleLook(IColorwayColor* colours, unsigned short screen, unsigned short package) {
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(colours->GetToggleStatusForScreen(screen, package, &status, &found), colours);
  return lookOf(status);
}

bool editsEdgeToEdge(IPattern* design) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned int mode = 0;
  VEYRA_CHECK(info->GetColorInfoMode(&mode), info.Get());
  return (mode & ColorInfoMode_EditEdgeToEdge) != 0;
}

bool backgroundLocked(IPattern* design, IColorwayColor* colours) {
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(design->GetDisplayMode(&mode), design);
  if (mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation) return true;
  // Display modes other than the normal and overlay pairs never lock the background, so the
  // screens are not looked at.
  if (mode != DisplayMode_Normal && mode != DisplayMode_NormalSimulation) return false;
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(queryInterface(colours, header.ReleaseAndGetAddressOf()), colours);
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short count = 0;
  char blotch = 0;
  VEYRA_CHECK(header->GetNrOfScreens(&count, &blotch), header.Get());
  // The blotch has no screen of its own.
  const unsigned short screens = blotch && count > 0 ? count - 1 : count;
  // With the blotch, a count of 6 checks screens 0 to 4. A count of 0 is left alone above, as
  // subtracting 1 would wrap to 65535.
  for (unsigned short s = 0; s < screens; ++s) {
    _ESelectStatus status = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(colours->GetToggleStatusForScreen(s, 0, &status, &found), colours);
    if (found && status == SelectStatus_On && isCmykScreen(design, s)) return true;
  }
  return false;
}

bool takesScreenRecord(ScreenVariant target, bool targetCmyk, bool onlyCopy, const drag::ScreenColorRecord& r,
                       const QObject* source, int ordinaryKind, int plainMeshKind) {
  if (target == ScreenVariant::Background) return false;
  if (r.screenNumber < 1 || r.design == 0 || onlyCopy) return true;
  const bool ordinarySource = r.kind == ordinaryKind, plainMeshSource = r.kind == plainMeshKind;
  if (!ordinarySource && !plainMeshSource) return true;
  if (plainMeshSource) return target == ScreenVariant::Ordinary && !targetCmyk;
  ComPtr<IPattern> from;
  // The CMYK property belongs to the design the drag came from, which may not be the target's, so
  // that design is looked up through the drag's source.
  if (FAILED(drag::dragObject(source, r.design, from)) || !from) return false;
  const bool sourceCmyk = isCmykScreen(from.Get(), static_cast<unsigned short>(r.screenNumber));
  return target == ScreenVariant::Ordinary ? sourceCmyk == targetCmyk : !sourceCmyk;
}

bool isOwnRecord(const drag::ScreenColorRecord& r, ICustomHarrowgateCtrl* list, unsigned itemId) {
  return r.itemId == itemId && r.list == drag::objectId(list);
}

}  // namespace veyra::items
