// The texture transform's component object: its transform library, the variant chosen by
// the creation record, and the answers that need no spectrum.
#include <cstring>

#include "engines/screening/error_numbers.h"
#include "fft_operations_p.h"
#include "fft_transform_p.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::screening::texture {

CFFTTransform::CFFTTransform() : ops_(makeComObject<CFFTOperations>()) {}

HRESULT CFFTTransform::QueryInterface(REFIID riid, void** ppv) {
  // IFFTTransform is answered from the variant, other ids by the base class without the lock. The
  // lock keeps the read of variant_ from overlapping Create, which sets it.
  if (riid != iid_of<IFFTTransform>()) return ComObject::QueryInterface(riid, ppv);
  std::lock_guard g(lock_);
  return answerInner<IFFTTransform>(variant_.get(), ppv);
}

HRESULT CFFTTransform::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  std::int32_t type = 0;
  // The first four bytes are the type; a shorter block is refused and bytes beyond them are
  // ignored. memcpy needs no alignment of the byte pointer.
  if (u_uiBytes < sizeof type) return E_INVALIDARG;
  std::memcpy(&type, u_pbyCreateInfo, sizeof type);
  std::lock_guard g(lock_);
  if (variant_) VEYRA_THROW(CVeyraException::Unexpected);  // made once
  std::unique_ptr<PixelFormat> pixels = makePixelFormat(static_cast<_EPixmapType>(type));
  if (!pixels) VEYRA_THROW(err::TextureVariantRefused);
  // The variant keeps plain references to this object and to ops_, so both must outlive it;
  // variant_ is declared after ops_ and is therefore destroyed first. A refused type leaves
  // variant_ null, so Create can be called again.
  variant_ = std::make_unique<FftVariant>(*identity(), *this, *ops_.Get(), std::move(pixels));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

FftVariant::~FftVariant() {
  destroyArea(re_);
  destroyArea(im_);
}

HRESULT FftVariant::GetPixmapType(_EPixmapType* u_pePixmapType) {
  if (!u_pePixmapType) return E_POINTER;
  *u_pePixmapType = px_->type();
  return S_OK;
}

HRESULT FftVariant::IsCompressed(char* u_pboCompressed) { return putOrPointer(u_pboCompressed, 0); }

}  // namespace veyra::screening::texture

using veyra::screening::texture::CFFTTransform;
VEYRA_REGISTER_CLASS(CFFTTransform, "{7665D4D4-ED4E-45C2-AAD5-4863337A7562}", "Weavescope.FFTTransform.1",
                     "Weavescope.FFTTransform", "")
