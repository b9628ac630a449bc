/*
 * Gives each method of the interface a body that fails at once, so a derived fake compiles with
 * only the overrides it needs. No state is kept and no argument is read or written, so calls may
 * come in any order and none affects another.
 */
#pragma once
// A mask information header answering E_NOTIMPL everywhere, for fakes that override only what a test needs.
// Generated from the method list of framework/interfaces/mask_info.h.
#include "framework/interfaces/mask_info.h"
#include "platform/com_object.h"

namespace veyra::test {

// Reference counting is not defined here; a fake gets it from the class it is wrapped in, as the
// sibling stubs do through ComObject.
class MaskInfoHeaderStub : public IMaskInfoHeader {
 public:
  using com_interfaces = veyra::Interfaces<IMaskInfoHeader>;
  // The outputs stay as the caller set them: a count preset to 0 is still 0 after the call, so
  // only the failed HRESULT tells that nothing was answered.
  HRESULT GetNrOfMasks(unsigned short*, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetNrOfOrdinaryMasks(unsigned short*, unsigned short**) override { return E_NOTIMPL; }
  // Nothing is stored: after SetNrOfMasks(3), GetNrOfMasks still fails. A fake that needs the pair
  // must override both and hold the value itself.
  HRESULT SetNrOfMasks(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetOffsetToFirstMaskInfo(unsigned long long*) override { return E_NOTIMPL; }
  HRESULT SetOffsetToFirstMaskInfo(unsigned long long) override { return E_NOTIMPL; }
  HRESULT AddMask(unsigned short) override { return E_NOTIMPL; }
  HRESULT RemoveMask(unsigned short) override { return E_NOTIMPL; }
  HRESULT UpdateMaskOverview(unsigned short) override { return E_NOTIMPL; }
  HRESULT CopyTo(IMaskInfoHeader*) override { return E_NOTIMPL; }
  // No object is created and the out pointer is not cleared, so a caller must initialise it.
  HRESULT Clone(IMaskInfoHeader**, IPattern*, IColorInfo*) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT GetMaskNr(const QString&, short*) override { return E_NOTIMPL; }
  HRESULT GetMaskNrFromPosition(unsigned short, unsigned short, short*) override { return E_NOTIMPL; }
  HRESULT GetSequence(unsigned short*, unsigned short**) override { return E_NOTIMPL; }
  HRESULT GetSequenceInverse(unsigned short*, unsigned short**) override { return E_NOTIMPL; }
  HRESULT ChangeSequence(unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetAlphaMaskNrForPackage(unsigned short, short*) override { return E_NOTIMPL; }
  HRESULT GetCurrentOrdinaryMask(short*) override { return E_NOTIMPL; }
  HRESULT SetCurrentOrdinaryMask(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetModelNrForCurrentOrdinaryMask(short*) override { return E_NOTIMPL; }
  HRESULT SetCurrentOrdinaryMaskOfModelNr(unsigned short) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
