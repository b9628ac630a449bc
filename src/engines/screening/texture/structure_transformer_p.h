#pragma once
// The structure transformer (IStructureTransformer): one component object and, once made,
// a variant for 8-bit or 16-bit tiles; the pyramid arithmetic itself is in pyramid_p.h.
#include <memory>
#include <mutex>
#include <vector>

#include "engines/screening/owned_inner_p.h"
#include "framework/interfaces/structure_transformer.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "pyramid_p.h"

namespace veyra::screening::texture {

class StructureVariant final : public OwnedInner<IStructureTransformer> {
 public:
  StructureVariant(IUnknown& owner, CQVErrorImpl& errors, unsigned int valueMask)
      : OwnedInner(owner), errors_(errors), mask_(valueMask) {}

  HRESULT DoTransform(int* u_piBuffer, int* u_piJoiningBuffer, int u_inTileSize, double u_dbA, int iLayerSize,
                      char* u_boIsLayerAdded, int u_inFilterValue, int u_inTransformMode, int u_inBlendPos,
                      int u_inUpBotomLeftRight, int u_inBlendSize, char u_boCreatingDst, int* u_piJoiningBuffer2,
                      int u_inUpBottomLeftRight2) override;
  HRESULT PreTransform(int u_inTileSize) override;
  HRESULT PostTransform() override;

 private:
  struct Pass {
    const int* input;
    int role;  // 0 first joining buffer, 1 second, 2 the tile
  };
  void runPass(const Pass& pass, const Kernel& k, const PassOptions& o);

  CQVErrorImpl& errors_;
  unsigned int mask_;  // the bits of a buffer value that are read
  PyramidGeometry geo_;
  std::vector<int> a_, b_, join1_, join2_, topA_, topB_;
};

class CStructureTransformer : public ComObject<CStructureTransformer, IVeyraCreate, CQVErrorImpl> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

 private:
  ~CStructureTransformer() override = default;
  friend class ComObject<CStructureTransformer, IVeyraCreate, CQVErrorImpl>;

  std::mutex lock_;
  std::unique_ptr<StructureVariant> variant_;
};

}  // namespace veyra::screening::texture
