/*
 * Gives every colour method of the interface a failing default, so a fake derived from it
 * overrides just the calls its test expects and any other call shows up as an error result. The
 * unused-parameter warning is switched off between push and pop, which leaves it as it was for
 * files that include this one.
 */
#pragma once
// A base colour answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/base_color.h.
#include "framework/interfaces/base_color.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// No method writes to its output pointers, so a caller that ignores the result goes on with
// whatever its variables held. Because each method is marked override, a signature changed in the
// interface stops compiling here instead of silently becoming a separate function.
class BaseColorStub : public IBaseColor {
 public:
  using com_interfaces = veyra::Interfaces<IBaseColor>;
  HRESULT GetXYZ(float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  HRESULT GetHSV(float* u_pflH, float* u_pflS, float* u_pflV) override { return E_NOTIMPL; }
  HRESULT SetHSV(float u_flH, float u_flS, float u_flV) override { return E_NOTIMPL; }
  HRESULT SetXYZ(float u_flX, float u_flY, float u_flZ) override { return E_NOTIMPL; }
  HRESULT CopyFrom(IBaseColor* u_pOther) override { return E_NOTIMPL; }
  HRESULT SetProperty(_EBaseColorProperties u_eProperty) override { return E_NOTIMPL; }
  HRESULT GetProperty(_EBaseColorProperties* u_peProperty) override { return E_NOTIMPL; }
  HRESULT SetColorKey(_ColorKey u_Key) override { return E_NOTIMPL; }
  HRESULT GetColorKey(_ColorKey* u_pKey) override { return E_NOTIMPL; }
  HRESULT SetRGBColor(unsigned int u_uiRGB) override { return E_NOTIMPL; }
  HRESULT SetTrcColor(unsigned int u_uiPixel) override { return E_NOTIMPL; }
  HRESULT GetRGBColor(unsigned int* u_puiRGB) override { return E_NOTIMPL; }
  HRESULT GetTrcColor(unsigned int* u_puiPixel) override { return E_NOTIMPL; }
  HRESULT SetOpenFlag(char u_boOpen) override { return E_NOTIMPL; }
  HRESULT GetDeletedColorFlag(char* u_pboDeleted) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
