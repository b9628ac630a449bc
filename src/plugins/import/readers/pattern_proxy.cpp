/*
 * Lets a reader work on one attached design through plain screen and colorway numbers. Colour
 * info, screen info and image container are fetched from the design when a call needs them, and
 * numbers are checked before they are passed on. Line access is the part with memory: ReadLines
 * selects the image model of a screen and keeps it, and WriteLines and DiscardLines then work on
 * that model. So SetData comes first, and after each SetData a ReadLines must precede the other
 * two.
 */
#include "pattern_proxy_p.h"

#include <algorithm>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::import {
namespace {

// This is -1 passed as an unsigned short.
constexpr unsigned short kLastScreen = 0xFFFF;
constexpr unsigned short kMaxOpacity = 10;

}  // namespace

// The line is the caller's __LINE__, so the exception points to the check that failed and not to
// this helper. It has external linkage because the colorway methods use it too.
[[noreturn]] void refuseNumber(const char* what, int line) {
  throw CVeyraException(CVeyraException::Unexpected, "PatternProxy", line,
                        QStringLiteral("The %1 number is not one of the design.").arg(QLatin1String(what)));
}

// Throws instead of answering null, so callers can use the result directly. The reference adds no
// ownership and holds only while design_ keeps this design.
IPattern& CPatternProxy::design() const {
  if (!design_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No design is attached."));
  return *design_.Get();
}

ComPtr<IColorInfo> CPatternProxy::colorInfo() const {
  ComPtr<IColorInfo> ci;
  VEYRA_CHECK(design().GetColorInfo(ci.ReleaseAndGetAddressOf()), design_.Get());
  return ci;
}

ComPtr<IScreenInfo> CPatternProxy::screenInfo() const {
  ComPtr<IScreenInfo> si;
  VEYRA_CHECK(design().GetScreenInfo(si.ReleaseAndGetAddressOf()), design_.Get());
  return si;
}

ComPtr<IImageModelContainer> CPatternProxy::container0() const {
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(design().GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), design_.Get());
  return c;
}

// The count includes the background, which is screen 0; valid numbers run from 0 to the count less
// one.
unsigned short CPatternProxy::screenCount() const {
  unsigned short n = 0;
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->GetNumberOfScreens(0, &n), ci.Get());
  return n;
}

unsigned short CPatternProxy::anyScreen(unsigned short screen) const {
  if (screen == kLastScreen) {
    unsigned short planes = 0;
    const ComPtr<IImageModelContainer> c = container0();
    VEYRA_CHECK(c->GetNrOfScreens(&planes, 0), c.Get());
    // Planes are numbered from 1 behind the background, so the number of planes is also the last
    // screen's number: with three planes -1 becomes 3, which needs a screen count of at least 4.
    screen = planes;
  }
  if (screen >= screenCount()) refuseNumber("screen", __LINE__);
  return screen;
}

unsigned short CPatternProxy::planeScreen(unsigned short screen) const {
  const unsigned short s = anyScreen(screen);
  // In a design without planes -1 resolves to 0 and is refused here as well.
  if (s == 0) refuseNumber("screen", __LINE__);  // the background has no pixel plane
  return s;
}

// The value 0xFFFF has no special meaning here: n cannot exceed it, so it is refused. Callers that
// allow the current colorway must resolve it before.
unsigned short CPatternProxy::colorway(unsigned short colorway) const {
  unsigned short n = 0;
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->GetNumberOfColorways(&n), ci.Get());
  if (colorway >= n) refuseNumber("colorway", __LINE__);
  return colorway;
}

HRESULT CPatternProxy::SetData(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPattern);
  // Everything remembered belongs to the old design. It is dropped while design_ still holds that
  // design, so no later WriteLines can reach a model of the design before.
  lineScreen_ = -2;
  lineModel_ = nullptr;
  lineMask_ = -1;
  maskModel_ = nullptr;
  pictureModel_ = nullptr;
  releasePdfObjects();
  design_ = u_pPattern;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The pointer is handed out without an added reference, so the caller must not release it. With no
// design attached it is null and the call still succeeds.
HRESULT CPatternProxy::GetData(IPattern** u_ppPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppPattern);
  *u_ppPattern = design_.Get();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Values above 10 are cut to 10, not refused: 37 sets 10.
HRESULT CPatternProxy::SetPatternOpacity(unsigned short u_usOpacity, char u_boUpdate) {
  VEYRA_COM_TRY
  VEYRA_CHECK(design().SetBlendOpacity(std::min(u_usOpacity, kMaxOpacity), u_boUpdate), design_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetNrOfScreens(unsigned short* u_pusCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  *u_pusCount = screenCount();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::AddScreen(IBaseColor* u_pColor, _EHalftoneMode u_eHalftoneMode, _ECompressMode u_eCompressMode,
                                 _ECMYKProperty u_eCMYKProperty) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pColor);
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->AddScreenAndForceCompressMode(u_eHalftoneMode, u_pColor, 0, 0, 1, 0, -1, 1, 0, u_eCompressMode,
                                                u_eCMYKProperty, 0),
              ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Accepts -1 for the last screen but refuses the background; the resolved number is what the
// design gets.
HRESULT CPatternProxy::SetNrOfShades(unsigned short u_usScreen, unsigned short u_usCount) {
  VEYRA_COM_TRY
  const unsigned short s = planeScreen(u_usScreen);
  const ComPtr<IScreenInfo> si = screenInfo();
  VEYRA_CHECK(si->SetNrOfShades(s, u_usCount), si.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  const unsigned short s = planeScreen(u_usScreen);
  const ComPtr<IScreenInfo> si = screenInfo();
  VEYRA_CHECK(si->GetNrOfShades(s, u_pusCount), si.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetNrOfColorways(unsigned short* u_pusCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->GetNumberOfColorways(u_pusCount), ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetCurrentColorway(unsigned short* u_pusColorway) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusColorway);
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->GetCurrentColorway(u_pusColorway), ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::SetCurrentColorway(unsigned short u_usColorway, char u_boUpdate) {
  VEYRA_COM_TRY
  const unsigned short cw = colorway(u_usColorway);
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->SetCurrentColorway(cw, u_boUpdate), ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The colorway that was current is made current again also when the colour call fails.
HRESULT CPatternProxy::SetColor(unsigned short u_usScreen, IBaseColor* u_pColor, unsigned short u_usColorway) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pColor);
  // Both numbers are checked before the colorway is switched, so a wrong one changes nothing.
  const unsigned short s = anyScreen(u_usScreen);
  const unsigned short cw = colorway(u_usColorway);
  const ComPtr<IColorInfo> ci = colorInfo();
  unsigned short current = 0;
  VEYRA_CHECK(ci->GetCurrentColorway(&current), ci.Get());
  VEYRA_CHECK(ci->SetCurrentColorway(cw, 0), ci.Get());
  // SetColor takes no colorway and so needs the switch above. Its result is only kept here, since
  // a throw at this point would skip the switch back.
  const HRESULT hr = ci->SetColor(s, u_pColor);
  const HRESULT back = ci->SetCurrentColorway(current, 0);
  // A failed colour call is reported ahead of a failed switch back.
  VEYRA_CHECK(hr, ci.Get());
  VEYRA_CHECK(back, ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// -1 is resolved on every call, so a screen added after a read is the next target.
IImageModel& CPatternProxy::screenModel(unsigned short screen) {
  const short s = static_cast<short>(planeScreen(screen));
  if (s != lineScreen_ || !lineModel_) {
    // The old selection is cleared first and the new one stored only after every lookup succeeded.
    // A failure in between thus leaves no model, and WriteLines throws instead of writing to the
    // previous screen.
    lineScreen_ = -2;
    lineModel_ = nullptr;
    short model = -1;
    const ComPtr<IScreenInfo> si = screenInfo();
    VEYRA_CHECK(si->GetImageModelPosition(static_cast<unsigned short>(s), 0, &model), si.Get());
    // A negative position means the screen has no image model; the cast to unsigned short below
    // would turn it into a large number.
    if (model < 0) refuseNumber("screen", __LINE__);
    const ComPtr<IImageModelContainer> c = container0();
    ComPtr<IImageModel> m;
    VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)), c.Get());
    lineModel_ = m;
    lineScreen_ = s;
  }
  return *lineModel_.Get();
}

HRESULT CPatternProxy::ReadLines(int u_inStart, int u_inWidth, unsigned short u_usScreen, ILineData** u_ppLines) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppLines);
  // The screen stays selected even if the read itself fails.
  IImageModel& m = screenModel(u_usScreen);
  VEYRA_CHECK(m.ReadLines(u_inStart, u_inWidth, u_ppLines), &m);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

IImageModel& CPatternProxy::readModel() const {
  if (!lineModel_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No lines were read before."));
  return *lineModel_.Get();
}

// Takes no screen number: after reads of screen 2 and then screen 3, this writes lines of screen
// 3.
HRESULT CPatternProxy::WriteLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  VEYRA_CHECK(readModel().WriteLines(u_inStart, u_inWidth), lineModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Like WriteLines, acts on the screen of the latest ReadLines and throws inside when there was
// none.
HRESULT CPatternProxy::DiscardLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  VEYRA_CHECK(readModel().DiscardLines(u_inStart, u_inWidth), lineModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
