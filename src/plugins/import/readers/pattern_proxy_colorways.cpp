// Colorway headers of the proxy's design: names, sequences, blotch and properties.
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "pattern_proxy_p.h"

namespace veyra::import {
namespace {

// The -1 of the callers as an unsigned short. Only methods that pass their number straight to
// colorwayHeader accept it; those that go through colorway() first refuse it.
constexpr unsigned short kCurrentColorway = 0xFFFF;

}  // namespace

// -1 is the current colorway; any other number must be one of the design.
ComPtr<IColorwayHeader> CPatternProxy::colorwayHeader(unsigned short cw) const {
  const ComPtr<IColorInfo> ci = colorInfo();
  // The current number is looked up at each call and overwrites the parameter, so a later switch
  // of the colorway is followed. It comes from the design itself and skips the range check.
  if (cw == kCurrentColorway)
    VEYRA_CHECK(ci->GetCurrentColorway(&cw), ci.Get());
  else
    cw = colorway(cw);
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(ci->GetColorwayHeader(cw, header.ReleaseAndGetAddressOf()), ci.Get());
  // A call that succeeds without giving a header is refused too, so callers can use the result
  // without a null test.
  if (!header) refuseNumber("colorway", __LINE__);
  return header;
}

HRESULT CPatternProxy::AddColorway(const QString& u_strName) {
  VEYRA_COM_TRY
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->AddColorway(u_strName), ci.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::SortColorways() { return S_OK; }

HRESULT CPatternProxy::GetNameOfColorway(unsigned short u_usColorway, QString* u_pstrName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pstrName);
  // The inner colorway() makes -1 an error here: a name is read only for an explicit number.
  const ComPtr<IColorwayHeader> h = colorwayHeader(colorway(u_usColorway));
  VEYRA_CHECK(h->GetName(u_pstrName), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::SetNameOfColorway(unsigned short u_usColorway, const QString& u_strName) {
  // As for reading a name, the colorway must be given by its number.
  VEYRA_COM_TRY
  const ComPtr<IColorwayHeader> h = colorwayHeader(colorway(u_usColorway));
  VEYRA_CHECK(h->SetName(u_strName), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The header refuses positions and sequences that are not its own before it changes anything.
HRESULT CPatternProxy::ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos,
                                      unsigned short u_usColorway) {
  VEYRA_COM_TRY
  const ComPtr<IColorwayHeader> h = colorwayHeader(colorway(u_usColorway));
  VEYRA_CHECK(h->ChangeSequence(u_usOldPos, u_usNewPos, 1), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Only the pointer is checked here, not the length behind it: the caller must supply u_usCount
// entries.
HRESULT CPatternProxy::SetSequence(unsigned short u_usColorway, unsigned short u_usCount,
                                   unsigned short* u_pusSequence) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pusSequence);
  const ComPtr<IColorwayHeader> h = colorwayHeader(colorway(u_usColorway));
  VEYRA_CHECK(h->SetSequence(u_usCount, u_pusSequence), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Unlike the name and sequence calls, this one takes -1 for the current colorway.
HRESULT CPatternProxy::SetBlotch(char u_boBlotch, unsigned short u_usColorway) {
  VEYRA_COM_TRY
  const ComPtr<IColorwayHeader> h = colorwayHeader(u_usColorway);
  VEYRA_CHECK(h->SetBlotch(u_boBlotch, 0), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetBlotch(char* u_pboBlotch, unsigned short u_usColorway) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboBlotch);
  const ComPtr<IColorwayHeader> h = colorwayHeader(u_usColorway);
  VEYRA_CHECK(h->GetBlotch(u_pboBlotch), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The last parameter is ignored and the header is given 0 in its place, whatever the caller
// passes. The colorway may be -1.
HRESULT CPatternProxy::SetColorwayProperty(_EColorwayProperty u_eProperty, unsigned short u_usColorway, char) {
  VEYRA_COM_TRY
  const ComPtr<IColorwayHeader> h = colorwayHeader(u_usColorway);
  VEYRA_CHECK(h->SetProperty(u_eProperty, 0), h.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Read from the colorway's own header, so the current colorway is never switched.
HRESULT CPatternProxy::GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor, unsigned short u_usColorway) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppColor);
  *u_ppColor = nullptr;
  // The background is allowed, since it has a colour though no pixel plane; -1 is the last screen.
  // The caller's pointer is already null, so a wrong number leaves no stale colour in it.
  const unsigned short s = anyScreen(u_usScreen);
  // The colours are a second interface of the header object. The temporary header pointer goes at
  // the end of this statement, and the reference held by colours keeps the object alive for the
  // call below.
  const ComPtr<IColorwayColor> colours = colorwayHeader(u_usColorway).As<IColorwayColor>();
  if (!colours) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The colorway has no colours."));
  VEYRA_CHECK(colours->GetColor(s, u_ppColor), colours.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
