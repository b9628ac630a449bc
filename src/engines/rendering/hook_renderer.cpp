// CHookRenderer: the stage through which other components draw into the tiles. In
// HookMode_PasteRender the rendering objects the design lists (a block being pasted and
// moved, for example) draw themselves, in list order, over the composed picture.
#include <vector>

#include "engines/rendering/over_stage_p.h"
#include "framework/interfaces/hook_renderer.h"
#include "framework/interfaces/rendering_obj.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/memory.h"

namespace veyra::rendering {

// Calls outside objects: renders on the calling thread only.
class CHookRenderer : public ComObject<CHookRenderer, OverStage, IHookRenderer> {
 public:
  CHookRenderer() : ComObject(RenderType_PasteRender) {}
  HRESULT SetHookMode(_EHookMode u_eHookMode) override;
  HRESULT ReleaseAll() override;
  // Without a mode the stage has no type (E_NOTIMPL): the pipeline gives the mode at creation.
  HRESULT GetType(_ERenderType* pType) override;
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;

 private:
  void drawTile(const OverTile& t) override;
  void takeRenderingObjects();

  _EHookMode mode_ = HookMode_None;
  // Taken when the design is set: objects the design lists later come with the next SetPattern.
  std::vector<ComPtr<IRenderingObj>> objects_;
};

HRESULT CHookRenderer::SetHookMode(_EHookMode u_eHookMode) {
  mode_ = u_eHookMode;
  return S_OK;
}

HRESULT CHookRenderer::ReleaseAll() {
  objects_.clear();
  pattern_ = nullptr;
  return S_OK;
}

HRESULT CHookRenderer::GetType(_ERenderType* pType) {
  return mode_ == HookMode_PasteRender ? OverStage::GetType(pType) : E_NOTIMPL;
}

HRESULT CHookRenderer::SetPattern(IPattern* Pattern, short, unsigned short, _ModelPosition*) {
  VEYRA_COM_TRY
  ReleaseAll();
  if (holdDesign(Pattern) && mode_ == HookMode_PasteRender) takeRenderingObjects();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CHookRenderer::takeRenderingObjects() {
  unsigned int count = 0;
  IRenderingObj** list = nullptr;
  const HRESULT hr = pattern_->GetRenderingObjList(&count, &list);
  // A design that keeps no rendering objects has none to draw.
  if (hr == E_NOTIMPL) return;
  // The array and a reference on each object come with the list: the stage keeps the
  // references, in list order, and frees the array.
  std::vector<ComPtr<IRenderingObj>> taken;
  if (SUCCEEDED(hr) && list) {
    taken.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
      ComPtr<IRenderingObj> obj;
      obj.Attach(list[i]);
      if (obj) taken.push_back(std::move(obj));
    }
  }
  CoTaskMemFree(list);
  VEYRA_CHECK(hr, pattern_.Get());
  objects_ = std::move(taken);
}

void CHookRenderer::drawTile(const OverTile& t) {
  if (mode_ != HookMode_PasteRender) return;
  // A failure ends the tile.
  for (const ComPtr<IRenderingObj>& obj : objects_) t.drawBy(obj.Get(), dropKind_);
}

}  // namespace veyra::rendering

using veyra::rendering::CHookRenderer;
VEYRA_REGISTER_CLASS(CHookRenderer, "{4695D585-4C1E-4189-99FD-9E0A5D771250}", "Rendering.HookRenderer.1",
                     "Rendering.HookRenderer", "")
