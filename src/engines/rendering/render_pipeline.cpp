/*
 * Keeps the ordered chain of renderer stages and shows finished blocks through its end stage.
 * AddRendererToPipeline creates a stage by type, gives it the current use, tile size and design,
 * and remembers the start, blend and end stages in pointers of their own, so other methods reach
 * them without a search. The chain and these pointers have to change together, which the removing
 * methods see to. DrawBlock and MoveDIB need an end stage and answer S_FALSE without one.
 * RenderAndDrawBlock renders first, then draws the whole block or only what lies over tiles
 * already shown.
 */
#include "engines/rendering/render_pipeline_p.h"

#include "engines/rendering/error_numbers.h"
#include "engines/rendering/over_shown_block_p.h"
#include "engines/rendering/render_settings_p.h"
#include "engines/rendering/stage_identity_p.h"
#include "framework/interfaces/hook_renderer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::rendering {

namespace {

// The class each stage type creates; null for a type without one.
const CLSID* stageClass(_ERenderType type) {
  // A new stage type needs a case here, since AddRendererToPipeline answers S_FALSE for a type
  // that yields null.
  switch (type) {
    case RenderType_Start: return &CLSID_StartRenderer;
    case RenderType_Texture: return &CLSID_TextureRenderer;
    case RenderType_EditVector: return &CLSID_VectorRenderer;
    case RenderType_PasteRender: return &CLSID_HookRenderer;
    case RenderType_Blend: return &CLSID_BlendRenderer;
    case RenderType_Annotation: return &CLSID_AnnotationRenderer;
    case RenderType_GDI: return &CLSID_GDIRenderer;
  }
  return nullptr;
}

}  // namespace

CRenderPipeline::CRenderPipeline() = default;

// The stages are released here, while the tile buffers still exist. Members are destroyed in
// reverse order of declaration, so store_ would otherwise go before chain_.
CRenderPipeline::~CRenderPipeline() { RemoveAllRendererFromPipeline(); }

// Does the setup that can throw and turns a failure into a result. Every exception is recorded and
// then reported as E_OUTOFMEMORY, whatever its kind.
HRESULT CRenderPipeline::finalConstruct() {
  try {
    store_ = std::make_unique<TileBufferStore>();
    allocateResultBuffer();
    colourSpace_ = readColourSpace();
    background_ = backgroundColour(colourSpace_);
    return S_OK;
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    return E_OUTOFMEMORY;
  }
}

// The type must have a class, because the result of stageClass is dereferenced unchecked. A failed
// creation comes back through hr with an empty pointer, while a hook stage that refuses its mode
// throws.
ComPtr<IRenderer> CRenderPipeline::createStage(_ERenderType type, HRESULT* hr) {
  ComPtr<IRenderer> stage = createInstance<IRenderer>(*stageClass(type), hr);
  if (FAILED(*hr)) return {};
  // The hook stage answers its type only in a mode, and the chain asks every stage for it.
  if (type == RenderType_PasteRender)
    if (ComPtr<IHookRenderer> hook = stage.As<IHookRenderer>())
      VEYRA_CHECK(hook->SetHookMode(HookMode_PasteRender), hook.Get());
  return stage;
}

HRESULT CRenderPipeline::AddRendererToPipeline(_ERenderType Type, int Index) {
  VEYRA_COM_TRY
  if (!stageClass(Type)) return S_FALSE;
  // An index equal to the size is valid and appends: with three stages, 0 to 3 are accepted and 4
  // throws.
  if (Index < 0 || Index > static_cast<int>(chain_.size())) VEYRA_THROW(err::RendererIndexOutOfRange);
  HRESULT created = S_OK;
  ComPtr<IRenderer> stage = createStage(Type, &created);
  if (FAILED(created)) {
    // A stage of a component that is not there: the caller logs it and goes on without it.
    try {
      // Thrown only to be caught at once, which puts the failure into the error record while the
      // original code goes back to the caller.
      MakeException(created, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    } catch (const CVeyraException& e) {
      AddErrorFromException(e);
    }
    return created;
  }
  // The stage is prepared before it enters the chain, so a failing check up to the insertion
  // leaves the chain as it was.
  stage->SetUse(use_);
  // Stages are told the tile size with the border included: with a border of 32, a tile 256 wide
  // is announced as 288.
  VEYRA_CHECK(stage->TileBufferSizeChanged(tileWidth_ + border_, tileHeight_ + border_), stage.Get());
  ComPtr<IStartRenderer> asStart = stage.As<IStartRenderer>();
  if (pattern_ && !asStart)
    if (ComPtr<IInnerRenderer> inner = stage.As<IInnerRenderer>())
      VEYRA_CHECK(inner->SetPattern(pattern_.Get(), -1, 0, nullptr), inner.Get());
  chain_.insert(chain_.begin() + Index, stage);
  if (Type == RenderType_Start && asStart) {
    start_ = asStart;
    // The start stage gets its repeater before the design. Unlike an inner stage above, it gets
    // the SetPattern call even while no design is bound.
    const ComPtr<IRepeater> repeater = designRepeater();
    VEYRA_CHECK(start_->SetRepeater(repeater.Get()), start_.Get());
    VEYRA_CHECK(start_->SetPattern(pattern_.Get(), -1, 0, nullptr), start_.Get());
  } else if (Type == RenderType_Blend) {
    blend_ = stage.As<IBlendRenderer>();
    if (blend_) VEYRA_CHECK(blend_->SetPattern(pattern_.Get(), -1, 0, nullptr), blend_.Get());
  } else if (Type == RenderType_GDI) {
    // Records that the chain has a GDI stage, even if that stage lacks the end renderer interface
    // and end_ stays null.
    endStage_ = true;
    end_ = stage.As<IEndRenderer>();
    if (end_) VEYRA_CHECK(end_->SetPattern(pattern_.Get(), -1, 0, nullptr), end_.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::RemoveRendererFromPipeline(int Index) {
  VEYRA_COM_TRY
  if (Index < 0 || Index >= static_cast<int>(chain_.size())) VEYRA_THROW(err::RendererIndexOutOfRange);
  // This reference keeps the stage alive after it is erased, for the comparisons with the cached
  // pointers below.
  ComPtr<IRenderer> stage = chain_[static_cast<std::size_t>(Index)];
  _ERenderType type = RenderType_Start;
  VEYRA_CHECK(stage->GetType(&type), stage.Get());
  if (type == RenderType_GDI) endStage_ = false;
  VEYRA_CHECK(stage->ReleaseAll(), stage.Get());
  // The stages behind it move down by one, so indices looked up earlier no longer fit.
  chain_.erase(chain_.begin() + Index);
  // A cached stage that leaves the chain is not used any more.
  if (sameObject(start_.Get(), stage.Get())) start_ = nullptr;
  // The cached pointers are of other interface types than the chain's, and one object can have
  // different addresses for them. That is why sameObject decides and not a plain comparison.
  if (sameObject(blend_.Get(), stage.Get())) blend_ = nullptr;
  if (sameObject(end_.Get(), stage.Get())) end_ = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Results of ReleaseAll are ignored so that every stage gets the call and nothing is thrown on
// them, which matters because the destructor runs this too. It also lets go of the design, unlike
// the removal of a single stage.
HRESULT CRenderPipeline::RemoveAllRendererFromPipeline() {
  for (const ComPtr<IRenderer>& stage : chain_) stage->ReleaseAll();
  chain_.clear();
  pattern_ = nullptr;
  start_ = nullptr;
  end_ = nullptr;
  blend_ = nullptr;
  endStage_ = false;
  return S_OK;
}

// Searches from BeginIndexToSearch on, that index included; a negative one counts as 0. No match
// gives -1 with S_OK. In a chain of start, texture, texture, a search for texture from 0 gives 1,
// from 2 gives 2 and from 3 gives -1.
HRESULT CRenderPipeline::GetIndexOfRenderer(_ERenderType Type, int BeginIndexToSearch, int* pIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pIndex);
  int found = -1;
  for (int i = std::max(BeginIndexToSearch, 0); i < static_cast<int>(chain_.size()) && found < 0; ++i) {
    _ERenderType type = RenderType_Start;
    IRenderer* stage = chain_[static_cast<std::size_t>(i)].Get();
    VEYRA_CHECK(stage->GetType(&type), stage);
    if (type == Type) found = i;
  }
  *pIndex = found;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The use is kept as well as handed on, because stages added later take it from use_ and the
// drawing methods below branch on it.
HRESULT CRenderPipeline::SetUse(_ERenderUse Use) {
  use_ = Use;
  for (const ComPtr<IRenderer>& stage : chain_) stage->SetUse(Use);
  return S_OK;
}

HRESULT CRenderPipeline::GetUse(_ERenderUse* u_peUse) { return putOut(*this, u_peUse, use_); }

HRESULT CRenderPipeline::GetEndRenderer(IEndRenderer** pEndRenderer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pEndRenderer);
  *pEndRenderer = end_.Get();
  // The caller gets a reference of its own and has to release it. Without an end stage it gets
  // null and S_OK.
  if (*pEndRenderer) (*pEndRenderer)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::ToggleJoining() {
  VEYRA_COM_TRY
  if (end_) VEYRA_CHECK(end_->ToggleJoining(), end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::SetJoining(unsigned int u_uiColor, char u_boShow) {
  VEYRA_COM_TRY
  if (end_) VEYRA_CHECK(end_->SetJoining(u_uiColor, u_boShow), end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The window goes to the present end stage and is not kept here, so it has to be set after the end
// stage is added.
HRESULT CRenderPipeline::SetViewWnd(IViewWnd* pView) {
  VEYRA_COM_TRY
  if (end_) VEYRA_CHECK(end_->SetViewWnd(pView), end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::MoveDIB(int SX, int SY, int, int, int ViewWidth, int ViewHeight, int DX, int DY, int DibNr) {
  VEYRA_COM_TRY
  if (!end_ || !store_) return S_FALSE;
  const HRESULT hr = end_->MoveDIB(SX, SY, ViewWidth, ViewHeight, DX, DY, DibNr);
  VEYRA_CHECK(hr, end_.Get());
  // The end stage's own code is returned, so a success code other than S_OK reaches the caller.
  return hr;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::DrawBlock(int DibX, int DibY, int Width, int Height, int ViewStartX, int ViewStartY,
                                   int ViewWidth, int ViewHeight, int FileWidth, int FileHeight, double ZoomX,
                                   double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  if (!store_ || !end_) return S_FALSE;
  VEYRA_CHECK(end_->Draw(DibX, DibY, Width, Height, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth,
                         FileHeight, ZoomX, ZoomY, DibNr),
              end_.Get());
  if (use_ == RenderUse_Preview && DibNr > 0) {
    // The separator at the right edge of a preview block: white, with black on both sides.
    const int x = DibX + Width;
    // A display stage without the feedback primitives still shows the block: no separator then.
    auto line = [&](int at, unsigned int colour) {
      const HRESULT hr = end_->DrawLine(at, 0, at, ViewHeight, 0, 0, ViewHeight, 1.0, 1.0, TactrelDrawMode_UseAsSP,
                                        colour, 0, 1, 0, 0, 0);
      if (hr != E_NOTIMPL) VEYRA_CHECK(hr, end_.Get());
    };
    if (x < ViewWidth) line(x, 0x00FFFFFF);
    if (x > 0) line(x - 1, 0);
    if (x < ViewWidth - 1) line(x + 1, 0);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::RenderAndDrawBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight,
                                            int u_inViewStartX, int u_inViewStartY, int u_inViewWidth,
                                            int u_inViewHeight, int u_inFileWidthVP, int u_inFileHeightVP,
                                            int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop,
                                            double u_dbZoomX, double u_dbZoomY, _ERenderBufferType u_eBufferType,
                                            int DibNr) {
  // Tiles from several threads are blitted as they come, while the calling thread waits for
  // the next: the block's blit would otherwise follow the last tile on its own.
  auto* over = use_ != RenderUse_Preview ? dynamic_cast<OverShownBlock*>(end_.Get()) : nullptr;
  drawEachTile_ = false;
  if (over) showTilesIn_ = BlockRect{u_inDibX, u_inDibY, u_inWidth, u_inHeight};
  tilesShown_ = false;
  const HRESULT hr = RenderBlock(u_inDibX, u_inDibY, u_inWidth, u_inHeight, u_inViewStartX, u_inViewStartY,
                                 u_inViewWidth, u_inViewHeight, u_inFileWidthVP, u_inFileHeightVP, u_inFileWidth,
                                 u_inFileHeight, u_uiFileDrop, u_dbZoomX, u_dbZoomY, u_eBufferType, DibNr);
  // Both settings hold for this one render and are reset before the failure check, so a failed
  // block does not change how later ones are drawn.
  drawEachTile_ = true;
  showTilesIn_.reset();
  if (FAILED(hr)) return hr;
  // No tile was shown on the way, so the whole block is drawn now. Previews come here because
  // showTilesIn_ is never set for them. Below this point over is used unchecked, so tilesShown_
  // may only be set while showTilesIn_ holds a block.
  if (!tilesShown_)
    return DrawBlock(u_inDibX, u_inDibY, u_inWidth, u_inHeight, u_inViewStartX, u_inViewStartY, u_inViewWidth,
                     u_inViewHeight, u_inFileWidth, u_inFileHeight, u_dbZoomX, u_dbZoomY, DibNr);
  VEYRA_COM_TRY
  VEYRA_CHECK(
      over->drawOverShownBlock(u_inDibX, u_inDibY, u_inWidth, u_inHeight, u_inViewStartX, u_inViewStartY, u_inViewWidth,
                               u_inViewHeight, u_inFileWidth, u_inFileHeight, u_dbZoomX, u_dbZoomY, DibNr),
      end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The lock status is accepted but neither kept nor handed to the stages.
HRESULT CRenderPipeline::SetLockStatus(ILockStatus*) { return S_OK; }

}  // namespace veyra::rendering

using veyra::rendering::CRenderPipeline;
VEYRA_REGISTER_CLASS(CRenderPipeline, "{7B16A2D2-8D59-11D3-94D4-00902788D7C1}", "Rendering.RenderPipeline.1",
                     "Rendering.RenderPipeline", "")
