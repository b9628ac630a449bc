// The alpha mask and the mask lines of the proxy's design.
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "pattern_proxy_p.h"

namespace veyra::import {

// A second call finds the alpha mask of the first and only applies the selection again.
HRESULT CPatternProxy::AddAlphaMask(char u_boSelect, short* u_pshMaskNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pshMaskNr);
  const ComPtr<IColorInfo> ci = colorInfo();
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(ci->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), ci.Get());
  // A successful answer alone is not enough, because the header is dereferenced next.
  VEYRA_REQUIRE_IN(header.Get());
  // -1 stands for "no alpha mask in package 0" and decides below whether one is added.
  short mask = -1;
  VEYRA_CHECK(header->GetAlphaMaskNrForPackage(0, &mask), header.Get());
  if (mask == -1) {
    VEYRA_CHECK(ci->AddMask(ModelType_AlphaMask, 0, 0, 0), ci.Get());
    unsigned short masks = 0;
    // AddMask is not asked for the new number, so the last position is taken: with 3 masks after
    // adding, the new one is 2. This relies on new masks being appended.
    VEYRA_CHECK(ci->GetNumberOfMasks(&masks), ci.Get());
    // Without this test a count of 0 would give -1, which the cast below turns into 65535.
    if (masks == 0) VEYRA_THROW(CVeyraException::Unexpected);
    mask = static_cast<short>(masks - 1);
  }
  // Runs for a found mask as well as a new one, and a zero flag actively deselects. The number is
  // handed out only after this succeeds.
  VEYRA_CHECK(
      design().SelectMask(static_cast<unsigned short>(mask), u_boSelect ? SelectStatus_On : SelectStatus_Off, 0),
      design_.Get());
  *u_pshMaskNr = mask;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::ReadMaskLines(int u_inStart, int u_inWidth, unsigned short u_usMask, ILineData** u_ppLines) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppLines);
  unsigned short masks = 0;
  const ComPtr<IColorInfo> ci = colorInfo();
  VEYRA_CHECK(ci->GetNumberOfMasks(&masks), ci.Get());
  // Checked even when the mask is cached, so a number beyond the present count is refused.
  if (u_usMask >= masks) refuseNumber("mask", __LINE__);
  if (u_usMask != lineMask_ || !maskModel_) {
    // Emptied before the lookup: if a step below fails, WriteMaskLines and DiscardMaskLines find
    // no model instead of working on the previous mask.
    lineMask_ = -1;
    maskModel_ = nullptr;
    ComPtr<IMaskInfo> info;
    VEYRA_CHECK(design().GetMaskInfo(info.ReleaseAndGetAddressOf()), design_.Get());
    VEYRA_REQUIRE_IN(info.Get());
    short model = -1;
    VEYRA_CHECK(info->GetImageModelPosition(u_usMask, &model), info.Get());
    // A mask without an image model has no lines to read and is refused like an unknown number.
    if (model < 0) refuseNumber("mask", __LINE__);
    const ComPtr<IImageModelContainer> c = container0();
    ComPtr<IImageModel> m;
    VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)), c.Get());
    // Model and number are set together, and only after the lookup has succeeded.
    maskModel_ = m;
    lineMask_ = u_usMask;
  }
  VEYRA_CHECK(maskModel_->ReadLines(u_inStart, u_inWidth, u_ppLines), maskModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Never fetches a model itself; it only hands out what ReadMaskLines left in the cache.
IImageModel& CPatternProxy::readMaskModel() const {
  if (!maskModel_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No mask lines were read before."));
  return *maskModel_.Get();
}

// Takes no mask number and goes to the mask read last: after reading mask 2 and then mask 3, it
// writes to mask 3.
HRESULT CPatternProxy::WriteMaskLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  VEYRA_CHECK(readMaskModel().WriteLines(u_inStart, u_inWidth), maskModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Bound to the last read mask in the same way as WriteMaskLines.
HRESULT CPatternProxy::DiscardMaskLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  VEYRA_CHECK(readMaskModel().DiscardLines(u_inStart, u_inWidth), maskModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
