/*
 * Reads the shape of areas and creates and destroys them, turning failed calls into exceptions so
 * that callers need no result checks.
 */
#include "area_access_p.h"

#include "engines/screening/error_numbers.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::screening::texture {

AreaShape shapeOf(IArea* area) {
  AreaShape s;
  VEYRA_CHECK(area->GetWidthPixel(&s.width), area);
  VEYRA_CHECK(area->GetHeightPixel(&s.height), area);
  VEYRA_CHECK(area->GetPixmapType(&s.type), area);
  return s;
}

void requireSquare(const AreaShape& s) {
  if (!s.squareEven()) VEYRA_THROW(err::AreaNotSquare);
}

ComPtr<IArea> makeArea(unsigned int width, unsigned int height, unsigned int bytesPerPixel) {
  HRESULT hr = S_OK;
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_Area, &hr);
  // A missing object must raise a failure even if hr still holds a success code, hence E_FAIL.
  if (!create) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  _AreaCreateInfo info{width, height, bytesPerPixel};
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), create.Get());
  ComPtr<IArea> area = create.As<IArea>();
  if (!area) MakeException(E_NOINTERFACE, create.Get(), VEYRA_SOURCE_FILE, __LINE__);
  return area;
}

void destroyArea(ComPtr<IArea>& area) noexcept {
  // Storage goes first, while the pointer is still there to call through; an empty pointer is
  // accepted, so a second call does nothing.
  if (area) area->Destroy();
  area.Reset();
}

}  // namespace veyra::screening::texture
