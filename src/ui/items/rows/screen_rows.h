#pragma once
// What the screen rows share (the screen colour row and the screen row): their variants, the
// colorway they show, their toggles' looks, the background lock and the rule by which they
// take a dragged screen or screen colour.
#include <QObject>
#include <cstdint>

#include "framework/drag_formats.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/com_ptr.h"

struct ICustomHarrowgateCtrl;

namespace veyra::items {

// What a screen row stands for: an ordinary screen, the background screen, or the plain mesh
// (the blotch, the last screen of a colorway that has one).
enum class ScreenVariant { Ordinary, Background, PlainMesh };

// The plain mesh's name (a single text).
inline constexpr int kPlainMeshText = 87;

// The record of the Delete key's message (1475): the row's kind, its list and its id.
struct DeleteRequest {
  std::int32_t kind = 0;
  ICustomHarrowgateCtrl* list = nullptr;
  std::uint32_t itemId = 0;
};

// A colorway of a design: the current one, or number `colorway`. Throws 4551 without a design.
struct ColorwayOf {
  ComPtr<IColorInfo> info;
  ComPtr<IColorwayHeader> header;
  ComPtr<IColorwayColor> colours;
};
ColorwayOf colorwayOf(IPattern* design, bool current, unsigned short colorway);

// Whether screen is the plain mesh of the colorway (its last screen, with the blotch on).
bool isPlainMeshScreen(IColorwayHeader* header, short screen);
bool colorwayLocked(IColorwayHeader* header);
_ECMYKProperty cmykProperty(IPattern* design, unsigned short screen);
bool isCmykScreen(IPattern* design, unsigned short screen);

// A toggle's look from a select status: on unless off, enabled unless ignored.
struct ToggleLook {
  bool on = false;
  bool enabled = false;
};
ToggleLook editToggleLook(IColorwayColor* colours, unsigned short screen, unsigned short package);
ToggleLook mainToggleLook(IColorwayColor* colours, unsigned short screen, unsigned short package);
// Whether the design's colour information edits edge to edge (the edit toggles' other pictures).
bool editsEdgeToEdge(IPattern* design);

// The background row's main toggle is held on and locked: in an overlay display, or in a
// normal display while a switched-on screen of the main package has a CMYK property.
bool backgroundLocked(IPattern* design, IColorwayColor* colours);

// Whether a row of `target` takes a dragged screen or screen-colour record r, whose kinds for
// an ordinary and a plain-mesh source are ordinaryKind and plainMeshKind: never onto the
// background; always for a record without a design or a screen number above 0, and onto a
// copy-only row; an ordinary source onto the background or plain mesh only without CMYK, onto
// an ordinary screen only with the same CMYK property; a plain-mesh source only onto an
// ordinary screen without CMYK. A design the drag's source does not answer for is refused.
bool takesScreenRecord(ScreenVariant target, bool targetCmyk, bool onlyCopy, const drag::ScreenColorRecord& r,
                       const QObject* source, int ordinaryKind, int plainMeshKind);

// Whether r was dragged from the row itself: the same list and item id. Ids are positions in
// their list, so the id alone would take a row of another list for this one.
bool isOwnRecord(const drag::ScreenColorRecord& r, ICustomHarrowgateCtrl* list, unsigned itemId);

}  // namespace veyra::items
