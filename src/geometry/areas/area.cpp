/*
 * Implements the area object around a pixel block that Create makes, once, from a raw creation
 * record. QueryInterface then hands out that block as IArea.
 */
#include "area_p.h"

#include <cstring>

#include "framework/interfaces/area.h"
#include "platform/class_table.h"

namespace veyra::areas {

HRESULT CArea::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid != iid_of<IArea>()) return ComObject::QueryInterface(riid, ppv);
  std::lock_guard g(lock_);
  *ppv = nullptr;
  // Until Create has succeeded there is no block to hand out.
  if (!block_) return E_NOINTERFACE;
  *ppv = static_cast<IArea*>(block_.get());
  // The block forwards its reference counting to this object, so the reference is counted here.
  AddRef();
  return S_OK;
}

HRESULT CArea::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY(void) u_uiBytes;
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  _AreaCreateInfo info{};
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  std::lock_guard g(lock_);
  // A second creation would free the block under callers that hold its lines.
  if (block_) VEYRA_THROW(CVeyraException::Unexpected);
  std::unique_ptr<CAreaBlockBase> block(
      makeAreaBlock(this, info.uiWidth, info.uiHeight, static_cast<int>(info.uiBytesPerPixel)));
  // Pixel widths other than 1, 2 and 4 bytes give no block.
  if (!block) VEYRA_THROW(err::PixelTypeNotValid);
  block_ = std::move(block);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::areas

using veyra::areas::CArea;
VEYRA_REGISTER_CLASS(CArea, "{AEE62441-A4D0-11D4-82B2-00508B03223A}", "Blockpad.Area.1", "Blockpad.Area", "")
