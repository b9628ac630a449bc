// CAnnotationRenderer: the design's annotations (notes and lines) draw themselves into every
// tile, over the composed picture, in the order of the design's annotation list.
#include "engines/rendering/over_stage_p.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::rendering {

// Calls the annotation objects: renders on the calling thread only.
class CAnnotationRenderer : public ComObject<CAnnotationRenderer, OverStage> {
 public:
  CAnnotationRenderer() : ComObject(RenderType_Annotation) {}
  HRESULT ReleaseAll() override;
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;

 private:
  void drawTile(const OverTile& t) override;

  ComPtr<IVectorObjList> annotations_;
};

HRESULT CAnnotationRenderer::ReleaseAll() {
  annotations_ = nullptr;
  pattern_ = nullptr;
  return S_OK;
}

HRESULT CAnnotationRenderer::SetPattern(IPattern* Pattern, short, unsigned short, _ModelPosition*) {
  VEYRA_COM_TRY
  ReleaseAll();
  if (!holdDesign(Pattern)) return S_OK;
  // A design that keeps no annotation list has no annotations to draw.
  const HRESULT hr = pattern_->GetAnnotationObjList(annotations_.ReleaseAndGetAddressOf());
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, pattern_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CAnnotationRenderer::drawTile(const OverTile& t) {
  if (use_ == RenderUse_Pipette || !annotations_) return;
  unsigned int count = 0;
  VEYRA_CHECK(annotations_->GetNrOfObjects(&count), annotations_.Get());
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IVectorObj> obj;
    VEYRA_CHECK(annotations_->GetObject(i, obj.ReleaseAndGetAddressOf()), annotations_.Get());
    if (!obj) continue;
    char shown = 0;
    VEYRA_CHECK(obj->GetDisplayObject(&shown), obj.Get());
    if (!shown) continue;
    // A failure ends the tile.
    t.drawBy(obj.Get(), dropKind_);
  }
}

}  // namespace veyra::rendering

using veyra::rendering::CAnnotationRenderer;
VEYRA_REGISTER_CLASS(CAnnotationRenderer, "{D67698FC-469B-4F93-90AD-F061C4661F3C}", "Rendering.AnnotationRenderer.1",
                     "Rendering.AnnotationRenderer", "")
