// The structure transformer's passes: the Gaussian pyramid of the pass's buffer, its
// Laplacian, the band operation of the mode, the rebuild, and in the last pass the tile
// written back clamped to 0..255.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engines/screening/error_numbers.h"
#include "framework/interfaces/pixmap.h"
#include "platform/class_table.h"
#include "structure_transformer_p.h"

namespace veyra::screening::texture {

HRESULT CStructureTransformer::QueryInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IStructureTransformer>()) return ComObject::QueryInterface(riid, ppv);
  std::lock_guard g(lock_);
  return answerInner<IStructureTransformer>(variant_.get(), ppv);
}

HRESULT CStructureTransformer::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  std::int32_t type = 0;
  if (u_uiBytes < sizeof type) return E_INVALIDARG;
  std::memcpy(&type, u_pbyCreateInfo, sizeof type);
  std::lock_guard g(lock_);
  if (variant_) VEYRA_THROW(CVeyraException::Unexpected);  // made once
  if (type != PixmapType_L08Expanded && type != PixmapType_L12Expanded) VEYRA_THROW(err::TextureVariantRefused);
  // The mask drops the higher bits of each input value: with 0xFF, 0x1FF is read as 255, and so is
  // -1.
  variant_ = std::make_unique<StructureVariant>(*identity(), *this, type == PixmapType_L08Expanded ? 0xFFu : 0xFFFFu);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT StructureVariant::PreTransform(int u_inTileSize) {
  VEYRA_COM_TRY
  if (u_inTileSize <= 0) return E_INVALIDARG;
  PostTransform();
  PyramidGeometry geo = PyramidGeometry::of(u_inTileSize);
  const std::size_t top = static_cast<std::size_t>(geo.top) * geo.top;
  a_.assign(geo.total, 0);
  b_.assign(geo.total, 0);
  join1_.assign(geo.total, 0);
  join2_.assign(geo.total, 0);
  topA_.assign(top, 0);
  topB_.assign(top, 0);
  // Stored last: if an allocation above throws, tile stays 0 and DoTransform turns down the
  // requested side.
  geo_ = std::move(geo);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

HRESULT StructureVariant::PostTransform() {
  // Swapping with an empty vector gives the memory back, which clear would not have to do. The
  // empty buffers also make DoTransform return E_FAIL until the next PreTransform.
  for (std::vector<int>* v : {&a_, &b_, &join1_, &join2_, &topA_, &topB_}) std::vector<int>().swap(*v);
  geo_ = {};
  return S_OK;
}

// Takes one buffer apart and rebuilds it. a_ first holds the Gaussian levels and b_ the Laplacian
// ones; then a_ is overwritten from the coarsest level down, leaving the result in level 0. In
// mode 1, roles 0 and 1 leave their bands in join1_ and join2_ and their coarsest level in topA_
// and topB_; role 2 reads these, so it must run last.
void StructureVariant::runPass(const Pass& pass, const Kernel& k, const PassOptions& o) {
  const int L = geo_.levels;
  auto at = [&](std::vector<int>& p, int l) { return p.data() + geo_.offset[static_cast<std::size_t>(l)]; };
  auto side = [&](int l) { return geo_.side[static_cast<std::size_t>(l)]; };
  auto count = [&](int l) { return static_cast<std::size_t>(side(l)) * side(l); };
  auto flagged = [&](int l) { return o.flags && o.flags[l] != 0; };
  std::fill(a_.begin(), a_.end(), 0);
  std::fill(b_.begin(), b_.end(), 0);
  for (std::size_t i = 0; i < count(0); ++i) a_[i] = static_cast<int>(static_cast<unsigned int>(pass.input[i]) & mask_);
  for (int l = 0; l < L; ++l) reduceLevel(at(a_, l), side(l), at(a_, l + 1), side(l + 1), k);
  if (o.mode == 1) {
    if (pass.role == 0) std::copy_n(at(a_, L), count(L), topA_.begin());
    if (pass.role == 1) std::copy_n(at(a_, L), count(L), topB_.begin());
    if (pass.role == 2) {
      crossFade(at(a_, L), topA_.data(), side(L), L, geo_.border, o.edge1);
      if (o.secondJoin) crossFade(at(a_, L), topB_.data(), side(L), L, geo_.border, o.edge2);
    }
  }
  std::copy_n(at(a_, L), count(L), at(b_, L));
  for (int l = L - 1; l >= 0; --l) {
    // Each band is the level minus the expansion of the next coarser one. The rebuild adds the
    // same expansion back, rounded the same way, so an unchanged pyramid restores its input
    // exactly.
    expandLevel(at(a_, l + 1), side(l + 1), at(b_, l), side(l), k, false);
    int* b = at(b_, l);
    const int* a = at(a_, l);
    for (std::size_t i = 0; i < count(l); ++i) b[i] = a[i] - b[i];
  }
  for (int l = 0; l <= L; ++l) {
    int* b = at(b_, l);
    if (o.mode == 0 && flagged(l)) {
      // A filter value of 51 gives the factor 0.8, so a band value of 12 becomes 9; 255 removes
      // the band and 0 leaves it alone. A null flag array means no level is damped.
      const double factor = (255 - o.filterValue) / 255.0;
      for (std::size_t i = 0; i < count(l); ++i) b[i] = static_cast<int>(b[i] * factor);
    } else if (o.mode == 1 && pass.role == 2 && flagged(l)) {
      crossFade(b, at(join1_, l), side(l), l, geo_.border, o.edge1);
      if (o.secondJoin) crossFade(b, at(join2_, l), side(l), l, geo_.border, o.edge2);
    }
  }
  // Copying the whole buffer keeps the layout, so at() finds the same level in join1_ as in b_.
  if (o.mode == 1 && pass.role == 0) join1_ = b_;
  if (o.mode == 1 && pass.role == 1) join2_ = b_;
  // The coarsest level has no expansion to add to, so the rebuild starts from it as the mode left
  // it.
  std::copy_n(at(b_, L), count(L), at(a_, L));
  for (int l = L - 1; l >= 0; --l) {
    expandLevel(at(a_, l + 1), side(l + 1), at(a_, l), side(l), k, false);
    int* a = at(a_, l);
    const int* b = at(b_, l);
    for (std::size_t i = 0; i < count(l); ++i) a[i] += b[i];
  }
}

HRESULT StructureVariant::DoTransform(int* u_piBuffer, int* u_piJoiningBuffer, int u_inTileSize, double u_dbA,
                                      int iLayerSize, char* u_boIsLayerAdded, int u_inFilterValue,
                                      int u_inTransformMode, int u_inBlendPos, int u_inUpBotomLeftRight,
                                      int u_inBlendSize, char u_boCreatingDst, int* u_piJoiningBuffer2,
                                      int u_inUpBottomLeftRight2) {
  (void)iLayerSize, (void)u_inBlendPos, (void)u_inBlendSize, (void)u_boCreatingDst;  // no effect on the result
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_piBuffer);
  if (a_.empty() || b_.empty() || join1_.empty() || (u_piJoiningBuffer2 && join2_.empty())) return E_FAIL;
  if (u_inTileSize != geo_.tile) return E_FAIL;  // the buffers are sized for the prepared side
  // Other modes report success and leave the buffer as it was.
  if (u_inTransformMode != 0 && u_inTransformMode != 1) return S_OK;
  if (u_inTransformMode == 1 && !u_piJoiningBuffer) return E_FAIL;
  const Kernel k(u_dbA);
  PassOptions o;
  o.mode = u_inTransformMode;
  // Read at indexes 0 to L, so a non-null array needs L + 1 entries: 8 for a tile of 256, which
  // has L = 7.
  o.flags = u_boIsLayerAdded;
  o.filterValue = u_inFilterValue;
  o.edge1 = u_inUpBotomLeftRight;
  o.edge2 = u_inUpBottomLeftRight2;
  o.secondJoin = u_piJoiningBuffer2 != nullptr;
  if (o.mode == 1) {
    runPass({u_piJoiningBuffer, 0}, k, o);
    if (o.secondJoin) runPass({u_piJoiningBuffer2, 1}, k, o);
  }
  runPass({u_piBuffer, 2}, k, o);
  // Side 0 includes the border, so the buffer holds and gets back more than the tile: for tile 3,
  // 7 * 7 = 49 values. The joining buffers are read at the same size and not written.
  const std::size_t n = static_cast<std::size_t>(geo_.side[0]) * geo_.side[0];
  for (std::size_t i = 0; i < n; ++i) u_piBuffer[i] = std::clamp(a_[i], 0, 255);
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

}  // namespace veyra::screening::texture

using veyra::screening::texture::CStructureTransformer;
VEYRA_REGISTER_CLASS(CStructureTransformer, "{C002BD16-F269-4983-9068-4A26B184D615}",
                     "Weavescope.StructureTransformer.1", "Weavescope.StructureTransformer", "")
