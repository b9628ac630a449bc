// The screen information header's walk over the design's colorways, which follow the
// screens' package membership and CMYK order.
#include <algorithm>

#include "document/designdata/screens/screen_info_header.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::designdata {

// Calls f once for each colorway, in the order of their numbers, with its header, its colour
// interface and whether it is the current one. A missing pattern, missing colour information or a
// result that patternCarries turns down ends the walk quietly before the first call. After that a
// failure throws, and colorways already visited keep what f did to them.
void CScreenInfoHeader::forEachColorway(const std::function<void(IColorwayHeader*, IColorwayColor*, bool)>& f) const {
  ComPtr<IColorInfo> colorInfo;
  if (!pattern_) return;
  const HRESULT hr = pattern_->GetColorInfo(colorInfo.ReleaseAndGetAddressOf());
  if (!patternCarries(hr)) return;
  VEYRA_CHECK(hr, pattern_.Get());
  if (!colorInfo) return;
  unsigned short current = 0;
  unsigned short count = 0;
  VEYRA_CHECK(colorInfo->GetCurrentColorway(&current), colorInfo.Get());
  VEYRA_CHECK(colorInfo->GetNumberOfColorways(&count), colorInfo.Get());
  for (unsigned short nr = 0; nr < count; ++nr) {
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(colorInfo->GetColorwayHeader(nr, header.ReleaseAndGetAddressOf()), colorInfo.Get());
    if (!header) VEYRA_THROW(CVeyraException::Unexpected);
    ComPtr<IColorwayColor> colors;
    if (FAILED(queryInterface(header.Get(), &colors)) || !colors) VEYRA_THROW(CVeyraException::Unexpected);
    f(header.Get(), colors.Get(), nr == current);
  }
}

// Moves the screen within each colorway's own sequence. The sequences can differ, so the place it
// starts from is looked up per colorway.
void CScreenInfoHeader::moveInColorways(unsigned short screen, unsigned short to) const {
  forEachColorway([&](IColorwayHeader* header, IColorwayColor* colors, bool current) {
    unsigned short screens = 0;
    char blotch = 0;
    VEYRA_CHECK(header->GetNrOfScreens(&screens, &blotch), header);
    if (screens == 0) return;
    unsigned short from = 0;
    VEYRA_CHECK(colors->GetSequenceNr(screen, &from), colors);
    // Without blotch the sequence the header moves in hides the background (the last record).
    if (!blotch) {
      unsigned short background = 0;
      VEYRA_CHECK(colors->GetSequenceNr(screens, &background), colors);
      // With the background at 1 and the screen at 3, the screen is third once the background is
      // hidden, so from becomes 2. A screen before the background keeps its number.
      if (background < from) --from;
    }
    // Cannot wrap below zero, since a colorway with no screens has returned above. With 4 screens
    // a target of 9 ends at 3.
    const unsigned short last = static_cast<unsigned short>(screens - 1);
    VEYRA_CHECK(header->ChangeSequence(from, std::min(to, last), current ? 1 : 0), header);
  });
}

void CScreenInfoHeader::giveStandardColour(unsigned short nr, _ECMYKProperty property) {
  if (!pattern_) return;
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(pattern_->GetProfile(profile.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!profile) return;
  float x = 0, y = 0, z = 0;
  IZizEmbeddedProfile* p = profile.Get();
  switch (property) {
    case CMYKProperty_Cyan: VEYRA_CHECK(p->GetCyan(&x, &y, &z), p); break;
    case CMYKProperty_Magenta: VEYRA_CHECK(p->GetMagenta(&x, &y, &z), p); break;
    case CMYKProperty_Yellow: VEYRA_CHECK(p->GetYellow(&x, &y, &z), p); break;
    case CMYKProperty_Black: VEYRA_CHECK(p->GetBlack(&x, &y, &z), p); break;
    default: return;
  }
  // Keeps a reference beyond the callback: the colour from the last colorway that has one becomes
  // the screen's base colour below. If none has one, the base colour stays as it was.
  ComPtr<IBaseColor> last;
  forEachColorway([&](IColorwayHeader*, IColorwayColor* colors, bool) {
    ComPtr<IBaseColor> c;
    VEYRA_CHECK(colors->GetColor(nr, c.ReleaseAndGetAddressOf()), colors);
    if (!c) return;
    VEYRA_CHECK(c->SetXYZ(x, y, z), c.Get());
    VEYRA_CHECK(c->SetColorKey(_ColorKey{}), c.Get());
    last = c;
  });
  if (last) screen(nr).SetBaseColor(last.Get());
}

}  // namespace veyra::designdata
