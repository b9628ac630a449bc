// Output parameters of a screen of the proxy's design, in the units of the screen information.
#include "framework/interfaces/output_param.h"
#include "pattern_proxy_on_screen.h"

namespace veyra::import {

// Like the other forwarders here, it names the IScreenInfo method and leaves the rest to onScreen,
// which resolves the screen, checks the answer and turns exceptions into an HRESULT. A caller's -1
// arrives in the unsigned short as 65535 and means the screen added last; 0 addresses the
// background.
HRESULT CPatternProxy::SetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int u_uiValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputRepeatsInCircumference, u_uiValue);
}
// In the getters the out pointer is checked by onScreen before the screen number, so a null
// pointer is reported first even if the screen is wrong too.
HRESULT CPatternProxy::GetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int* u_puiValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputRepeatsInCircumference, u_puiValue);
}
// The value is passed on as it comes; neither this method nor onScreen tests its range, so zero or
// negative numbers reach the screen information unchanged.
HRESULT CPatternProxy::SetOutputCircumference(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputCircumference, u_dbValue);
}
HRESULT CPatternProxy::GetOutputCircumference(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputCircumference, u_pdbValue);
}
// Width and height of the output repeat are set by separate calls. If the second one fails, the
// first stays set.
HRESULT CPatternProxy::SetOutputRepeatWidth(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputRepeatWidth, u_dbValue);
}
HRESULT CPatternProxy::GetOutputRepeatWidth(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputRepeatWidth, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputRepeatHeight(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputRepeatHeight, u_dbValue);
}
HRESULT CPatternProxy::GetOutputRepeatHeight(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputRepeatHeight, u_pdbValue);
}
// This drop belongs to one screen and goes to the screen information. The drop of SetAllPixel
// belongs to the whole design and goes to the raw data.
HRESULT CPatternProxy::SetOutputDrop(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputDrop, u_dbValue);
}
HRESULT CPatternProxy::GetOutputDrop(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputDrop, u_pdbValue);
}
// The interface spells this pair "Puls", so a search for the proxy's name does not find the target
// methods.
HRESULT CPatternProxy::SetOutputPulseLength(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputPulsLength, u_dbValue);
}
HRESULT CPatternProxy::GetOutputPulseLength(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputPulsLength, u_pdbValue);
}
// The resolutions here are kept per screen, apart from the design's own, which GetAllPixel reads.
// The vertical and the horizontal one have a pair each.
HRESULT CPatternProxy::SetOutputVRes(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputVRes, u_dbValue);
}
HRESULT CPatternProxy::GetOutputVRes(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputVRes, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputHRes(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputHRes, u_dbValue);
}
HRESULT CPatternProxy::GetOutputHRes(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputHRes, u_pdbValue);
}
// Not the pixel width of the design: that one is an unsigned int in the raw data, while this is a
// double held for one screen.
HRESULT CPatternProxy::SetOutputWidth(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputWidth, u_dbValue);
}
HRESULT CPatternProxy::GetOutputWidth(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputWidth, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputHeight(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputHeight, u_dbValue);
}
HRESULT CPatternProxy::GetOutputHeight(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputHeight, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputStart(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputStart, u_dbValue);
}
HRESULT CPatternProxy::GetOutputStart(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputStart, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputSpeed(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputSpeed, u_dbValue);
}
HRESULT CPatternProxy::GetOutputSpeed(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputSpeed, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputPower(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputPower, u_dbValue);
}
HRESULT CPatternProxy::GetOutputPower(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputPower, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputFocus(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputFocus, u_dbValue);
}
HRESULT CPatternProxy::GetOutputFocus(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputFocus, u_pdbValue);
}
// The enum is forwarded without a check that it is a listed value, so a number cast from a file
// should be tested before it gets here.
HRESULT CPatternProxy::SetOutputMode(unsigned short u_usScreen, _EOutputMode u_eValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputMode, u_eValue);
}
HRESULT CPatternProxy::GetOutputMode(unsigned short u_usScreen, _EOutputMode* u_peValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputMode, u_peValue);
}
// An unsigned whole number, unlike the doubles around it; a fraction is cut off when the caller
// converts, before this method sees it.
HRESULT CPatternProxy::SetOutputTime(unsigned short u_usScreen, unsigned int u_uiValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputTime, u_uiValue);
}
HRESULT CPatternProxy::GetOutputTime(unsigned short u_usScreen, unsigned int* u_puiValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputTime, u_puiValue);
}
// The X and Y start positions are a pair of their own, separate from the single value of
// SetOutputStart.
HRESULT CPatternProxy::SetOutputStartPositionX(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputStartPositionX, u_dbValue);
}
HRESULT CPatternProxy::GetOutputStartPositionX(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputStartPositionX, u_pdbValue);
}
HRESULT CPatternProxy::SetOutputStartPositionY(unsigned short u_usScreen, double u_dbValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputStartPositionY, u_dbValue);
}
HRESULT CPatternProxy::GetOutputStartPositionY(unsigned short u_usScreen, double* u_pdbValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputStartPositionY, u_pdbValue);
}
// This pair uses float where its neighbours use double. The getter's type has to follow the
// interface exactly, as a double pointer does not convert to a float pointer.
HRESULT CPatternProxy::SetOutputEngravingDepth(unsigned short u_usScreen, float u_flValue) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputEngravingDepth, u_flValue);
}
HRESULT CPatternProxy::GetOutputEngravingDepth(unsigned short u_usScreen, float* u_pflValue) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputEngravingDepth, u_pflValue);
}
// All six values travel in one call. They share one type, so the compiler does not notice two
// swapped arguments; keep the order depth, first step, plateau, angle, horizontal and vertical
// distortion here and in the getter.
HRESULT CPatternProxy::SetFlexoParameter(unsigned short u_usScreen, float u_flDepth, float u_flFirstStep,
                                         float u_flPlateau, float u_flAngle, float u_flHorizDistortion,
                                         float u_flVertDistortion) {
  return onScreen(u_usScreen, &IScreenInfo::SetOutputFlexoParameter, u_flDepth, u_flFirstStep, u_flPlateau, u_flAngle,
                  u_flHorizDistortion, u_flVertDistortion);
}
// A single null among the six pointers stops the call before the screen information is asked, so a
// caller interested in one value must still supply all.
HRESULT CPatternProxy::GetFlexoParameter(unsigned short u_usScreen, float* u_pflDepth, float* u_pflFirstStep,
                                         float* u_pflPlateau, float* u_pflAngle, float* u_pflHorizDistortion,
                                         float* u_pflVertDistortion) {
  return onScreen(u_usScreen, &IScreenInfo::GetOutputFlexoParameter, u_pflDepth, u_pflFirstStep, u_pflPlateau,
                  u_pflAngle, u_pflHorizDistortion, u_pflVertDistortion);
}

// The parameter set of the screen's device kind; none for a kind that is neither.
ComPtr<IOutputParam> CPatternProxy::outputSet(unsigned short screen) const {
  // Expects a number that has already been through anyScreen: it is used as it stands, and -1 is
  // not resolved here.
  const ComPtr<IScreenInfo> si = screenInfo();
  _ETypeOfOutputDevice kind{};
  VEYRA_CHECK(si->GetTypeOfDevice(screen, &kind), si.Get());
  // Stays null unless one of the two kinds below matches. Callers must test it before use.
  ComPtr<IOutputParam> set;
  if (kind == TypeOfOutputDevice_Endless)
    VEYRA_CHECK(si->GetEndless(screen, set.ReleaseAndGetAddressOf()), si.Get());
  else if (kind == TypeOfOutputDevice_NoneEndless)
    VEYRA_CHECK(si->GetNoneEndless(screen, set.ReleaseAndGetAddressOf()), si.Get());
  return set;
}

// The count comes first and the screen second, the reverse of GetNrOfOutputs. Both are integers,
// so swapped arguments compile without complaint.
HRESULT CPatternProxy::SetNrOfOutputs(unsigned int u_uiCount, unsigned short u_usScreen) {
  VEYRA_COM_TRY
  const ComPtr<IOutputParam> set = outputSet(anyScreen(u_usScreen));
  // A screen whose device kind has no parameter set stores nothing, and the call still answers
  // S_OK.
  if (set) VEYRA_CHECK(set->SetNrOfOutputs(u_uiCount), set.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetNrOfOutputs(unsigned short u_usScreen, unsigned int* u_puiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  // The screen is checked before the count is cleared, so a refused number leaves the caller's
  // variable alone. After that, 0 is the answer for a screen without a parameter set.
  const unsigned short s = anyScreen(u_usScreen);
  *u_puiCount = 0;
  const ComPtr<IOutputParam> set = outputSet(s);
  if (set) VEYRA_CHECK(set->GetNrOfOutputs(u_puiCount), set.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
