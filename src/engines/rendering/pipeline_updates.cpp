// The pipeline's updates handed on stage by stage, the settings of single stages and the
// position transform through the chain.
#include "engines/rendering/pipeline_stages_p.h"
#include "engines/rendering/render_settings_p.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/out_param.h"

namespace veyra::rendering {

// Throws when a stage fails, so it may only run inside a method that has the try and catch macros.
// UpdateMarkColor and UpdateDisplayMode both do.
void CRenderPipeline::updateMarkColorOfStages() {
  eachStage([](IStartRenderer* s) { return s->UpdateMarkColor(); },
            [](IInnerRenderer* n) { return n->UpdateMarkColor(); });
}

// The first stage that fails ends the walk: the stages behind it are not told, and the catch macro
// turns the exception into the returned code. The other updates through eachStage behave the same
// way.
HRESULT CRenderPipeline::UpdateBlendOpacity() {
  VEYRA_COM_TRY
  eachStage([](IStartRenderer* s) { return s->UpdateBlendOpacity(); },
            [](IInnerRenderer* n) { return n->UpdateBlendOpacity(); });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::UpdateMarkColor() {
  VEYRA_COM_TRY
  updateMarkColorOfStages();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::UpdateDisplayMode() {
  VEYRA_COM_TRY
  eachStage([](IStartRenderer* s) { return s->UpdateDisplayMode(); },
            [](IInnerRenderer* n) { return n->UpdateDisplayMode(); });
  // The end stage is reached through end_ rather than the walk above, and is told only while a
  // design is bound.
  if (pattern_ && end_) VEYRA_CHECK(end_->UpdateDisplayMode(), end_.Get());
  // The background is derived from the colour space, so the colour space has to be read again
  // first.
  colourSpace_ = readColourSpace();
  background_ = backgroundColour(colourSpace_);
  if (pattern_) {
    // GetOverlayCalcMethod writes straight into the member, so the old method is saved before the
    // call. Otherwise the comparison below would find no change.
    const _EOverlayCalcMethod before = overlayCalc_;
    VEYRA_CHECK(pattern_->GetOverlayCalcMethod(&overlayCalc_), pattern_.Get());
    VEYRA_CHECK(pattern_->GetDisplayMode(&displayMode_), pattern_.Get());
    // The mark colour depends on the overlay method here: only a changed method sends the stages a
    // mark colour update on top of the display mode update. With the same method before and after,
    // they get just the one above.
    if (before != overlayCalc_) updateMarkColorOfStages();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::UpdateForEvent(_EObserverEvent u_eEvent) {
  VEYRA_COM_TRY
  eachStage([&](IStartRenderer* s) { return s->UpdateForEvent(u_eEvent); },
            [&](IInnerRenderer* n) { return n->UpdateForEvent(u_eEvent); });
  // Only these four events change the set of packages. Any other event ends with the walk over the
  // stages.
  const bool packages = u_eEvent == ObserverEvent_AddPackage || u_eEvent == ObserverEvent_RemovePackage ||
                        u_eEvent == ObserverEvent_AddPackageForBkgStructure ||
                        u_eEvent == ObserverEvent_RemovePackageForBkgStructure;
  if (packages && pattern_) readBackgroundStructureToggle();
  // The plain-grid repeater of a design without a drop hears no package event: a new one
  // takes the packages and the background structure as they now are.
  if (packages && pattern_ && !chain_.empty() && boundDropKind() == DropKind_None) {
    // The stages receive a bare pointer, so this local reference keeps the repeater alive until
    // the walk is over. Inner stages take no repeater and answer S_OK, which lets the walk go on.
    const ComPtr<IRepeater> repeater = designRepeater();
    eachStage([&](IStartRenderer* s) { return s->SetRepeater(repeater.Get()); }, [](IInnerRenderer*) { return S_OK; });
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Puts an annotation stage directly behind the first texture stage, or behind the first blend
// stage when there is no texture stage; with neither, nothing is added. In a chain of start,
// texture, blend and GDI the texture stage is found at 1, so the annotation stage goes in at 2,
// ahead of the blend stage. Hiding takes out the first annotation stage. The results of adding and
// removing are not passed on.
HRESULT CRenderPipeline::UpdateRenderPipelineForAnnotations(char u_boAnnotationsVisible) {
  int at = -1;
  if (u_boAnnotationsVisible) {
    // A search without a match succeeds with -1, so success alone does not mean that a stage was
    // found.
    if (SUCCEEDED(GetIndexOfRenderer(RenderType_Texture, 0, &at)) && at < 0)
      GetIndexOfRenderer(RenderType_Blend, 0, &at);
    if (at >= 0) AddRendererToPipeline(RenderType_Annotation, at + 1);
  } else if (SUCCEEDED(GetIndexOfRenderer(RenderType_Annotation, 0, &at)) && at >= 0) {
    RemoveRendererFromPipeline(at);
  }
  return S_OK;
}

namespace {

// Finds the first stage whose type is RenderType_EditVector and asks it for the vector interface.
// The result is empty when the chain has no such stage. A failing GetType throws, so callers need
// the try macro around the call.
ComPtr<IVectorRenderer> vectorStageOf(const std::vector<ComPtr<IRenderer>>& chain) {
  for (const ComPtr<IRenderer>& stage : chain) {
    _ERenderType type = RenderType_Start;
    VEYRA_CHECK(stage->GetType(&type), stage.Get());
    if (type == RenderType_EditVector) return stage.As<IVectorRenderer>();
  }
  return {};
}

}  // namespace

// A chain without a vector stage is no error here: the mode is dropped and the answer is S_OK,
// unlike the blend settings below, which answer E_NOTIMPL without their stage.
HRESULT CRenderPipeline::SetVectorMultiplyDisplayMode(char u_boMode) {
  VEYRA_COM_TRY
  if (ComPtr<IVectorRenderer> v = vectorStageOf(chain_))
    VEYRA_CHECK(v->SetVectorMultiplyDisplayMode(u_boMode), v.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup,
                                                    IVectorObjList* u_pVectorObjList) {
  VEYRA_COM_TRY
  if (ComPtr<IVectorRenderer> v = vectorStageOf(chain_))
    VEYRA_CHECK(v->SetAdditionalVectorObjList(u_usAfterTopLevelGroup, u_pVectorObjList), v.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The blend stage's own settings. Clients ask for them only on chains with a blend stage;
// without one there is nothing to set.
#define VEYRA_TO_BLEND(call)               \
  VEYRA_COM_TRY                            \
  if (!blend_) return E_NOTIMPL;           \
  VEYRA_CHECK(blend_->call, blend_.Get()); \
  return S_OK;                             \
  VEYRA_COM_CATCH(*this)

HRESULT CRenderPipeline::SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor){
    VEYRA_TO_BLEND(SetBlendPreprocessor(shPackageNr, inModelNr, pPreprocessor))}

HRESULT CRenderPipeline::ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues,
                                           unsigned int u_uiNrOfValues, short shPackageNr, int inScreenNr,
                                           int iBytesPerPixels){
    VEYRA_TO_BLEND(ApplyPreprocessor(pvValues, u_pl08QuickMaskValues, u_uiNrOfValues, shPackageNr, inScreenNr,
                                     iBytesPerPixels))}

// Without a blend stage the macro returns before the call, so the out pointer stays unwritten.
// Callers must look at the result before they use the pointer. The other getters below work the
// same way.
HRESULT CRenderPipeline::GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor){
    VEYRA_TO_BLEND(GetRasterSimulationPreprocessor(pProcessor))}

HRESULT CRenderPipeline::SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor){
    VEYRA_TO_BLEND(SetBrevannicPreprocessor(pProcessor))}

HRESULT CRenderPipeline::GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor){
    VEYRA_TO_BLEND(GetBrevannicPreprocessor(pProcessor))}

HRESULT CRenderPipeline::SetBrevannicScreen(unsigned short u_usScreenNr){
    VEYRA_TO_BLEND(SetBrevannicScreen(u_usScreenNr))}

HRESULT CRenderPipeline::GetBrevannicScreen(unsigned short* u_pusScreenNr){
    VEYRA_TO_BLEND(GetBrevannicScreen(u_pusScreenNr))}
#undef VEYRA_TO_BLEND

// Start and blend stage both take the preprocessor, and a missing one is skipped, so the answer is
// S_OK even when neither is there. The getter above asks the blend stage alone: on a chain with
// just a start stage, setting succeeds while getting answers E_NOTIMPL.
HRESULT CRenderPipeline::SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) {
  VEYRA_COM_TRY
  if (start_) VEYRA_CHECK(start_->SetRasterSimulationPreprocessor(pProcessor), start_.Get());
  if (blend_) VEYRA_CHECK(blend_->SetRasterSimulationPreprocessor(pProcessor), blend_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Goes to the same two stages as the preprocessor, so that both work with the same screen.
HRESULT CRenderPipeline::SetRasterSimulationScreen(unsigned short u_usScreenNr) {
  VEYRA_COM_TRY
  if (start_) VEYRA_CHECK(start_->SetRasterSimulationScreen(u_usScreenNr), start_.Get());
  if (blend_) VEYRA_CHECK(blend_->SetRasterSimulationScreen(u_usScreenNr), blend_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::SetFlashDisplayMode(char u_boMode) {
  VEYRA_COM_TRY
  if (blend_) VEYRA_CHECK(blend_->SetFlashDisplayMode(u_boMode), blend_.Get());
  if (end_) VEYRA_CHECK(end_->SetFlashDisplayMode(u_boMode), end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Carries a screen position back to the design, so the stages run from last to first, against the
// render order. Each changes x and y in place and the next one starts from that result: with
// stages A, B, C the position passes through C, then B, then A. An empty chain leaves it
// unchanged.
void CRenderPipeline::transformThroughChain(int* x, int* y, int ViewStartX, int ViewStartY, int ViewWidth,
                                            int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop,
                                            double ZoomX, double ZoomY, char wrap) {
  for (auto stage = chain_.rbegin(); stage != chain_.rend(); ++stage)
    VEYRA_CHECK((*stage)->Transform(x, y, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight,
                                    FileDrop, ZoomX, ZoomY, wrap),
                stage->Get());
}

// Both positions are input and output: they come in as screen coordinates and leave as file
// coordinates. When a stage fails, they may already hold the changes of the stages that ran before
// it.
HRESULT CRenderPipeline::TransformScreenToFile(int* pPosX, int* pPosY, int ViewStartX, int ViewStartY, int ViewWidth,
                                               int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop,
                                               double ZoomX, double ZoomY, char u_boSetInRapp) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pPosX);
  VEYRA_REQUIRE_OUT(pPosY);
  transformThroughChain(pPosX, pPosY, ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight, FileDrop,
                        ZoomX, ZoomY, u_boSetInRapp);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::TransformScreenToFileEx(int* pPosFX, int* pPosFY, int* pPosFXInRapp, int* pPosFYInRapp,
                                                 int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                                                 int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                                                 double ZoomY) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pPosFX);
  VEYRA_REQUIRE_OUT(pPosFY);
  VEYRA_REQUIRE_OUT(pPosFXInRapp);
  VEYRA_REQUIRE_OUT(pPosFYInRapp);
  // The same last to first order as in transformThroughChain, and it has to stay the same for both
  // transforms to agree. Two position pairs travel side by side through one pass, which is why
  // there is no wrap flag to choose between them.
  for (auto stage = chain_.rbegin(); stage != chain_.rend(); ++stage)
    VEYRA_CHECK((*stage)->TransformEx(pPosFX, pPosFY, pPosFXInRapp, pPosFYInRapp, ViewStartX, ViewStartY, ViewWidth,
                                      ViewHeight, FileWidth, FileHeight, FileDrop, ZoomX, ZoomY),
                stage->Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
