/*
 * Renders blocks of a design into a caller's buffer through a pipeline that finalConstruct builds
 * stage by stage. A pattern has to be set first: the three pattern setters hand it to the pipeline
 * and keep it in pattern_, from which each render reads the design's size and annotation status.
 * RenderBlockToBuffer then brings the annotation stage into line, sets the use and passes the
 * block on. Apart from creation, the public methods hold lock_ while they use the pipeline, so a
 * pattern cannot change in the middle of a block.
 */
#include "engines/rendering/block_renderer_p.h"

#include "engines/rendering/error_numbers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::rendering {

namespace {

// The uses for which the chain follows the design's annotation status; the others leave the
// annotation stage as it is.
bool followsAnnotations(_ERenderUse use) {
  switch (use) {
    case RenderUse_Normal:
    case RenderUse_Preview:
    case RenderUse_MultiColorwayDisplay:
    case RenderUse_Printing:
    case RenderUse_Magnifier: return true;
    // A use not listed above counts as not following, so a new one has to be added to the list to
    // track the status.
    default: return false;
  }
}

// Stays all zero when the pattern has no raw data.
struct DesignSize {
  unsigned int width = 0, height = 0;
  int drop = 0;
};

// Called anew for every block, so a design resized between two renders is drawn with its present
// size and nothing has to be invalidated.
DesignSize sizeOf(IPattern* pattern) {
  DesignSize s;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(raw.ReleaseAndGetAddressOf()), pattern);
  if (!raw) return s;
  VEYRA_CHECK(raw->GetWidthPixel(&s.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&s.height), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &s.drop), raw.Get());
  return s;
}

// A plain cast would turn 3000000000 into the negative -1294967296; here it becomes 2147483647,
// and values up to that limit pass unchanged.
int clampToInt(unsigned int v) { return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(v); }

}  // namespace

// A stage whose class is not installed is logged and left out, so that a chain without the
// texture stage still renders; any other failure ends the creation with its cause.
void CBlockRenderer::addStage(_ERenderType type) {
  // stages_ doubles as the insertion index. If the edit stage is missing it stays 1, and the blend
  // stage takes place 1 directly after the start stage, without a gap.
  const HRESULT hr = pipeline_->AddRendererToPipeline(type, stages_);
  if (hr == REGDB_E_CLASSNOTREG) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Block renderer: the stage of type %1 is not installed and left out.")
                                     .arg(static_cast<int>(type)));
    return;
  }
  VEYRA_CHECK(hr, pipeline_.Get());
  ++stages_;
}

// The order of the calls is the order of the stages, since each one is appended at the current
// count. A failure here leaves as an exception, as there is no catch in this method.
HRESULT CBlockRenderer::finalConstruct() {
  HRESULT hr = S_OK;
  pipeline_ = createInstance<IRenderPipeline>(CLSID_RenderPipeline, &hr);
  // A creation that reports success but yields no pointer is treated as a failure too, with
  // E_NOINTERFACE as its cause.
  if (FAILED(hr) || !pipeline_) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The start stage is this library's own: without it nothing is drawn.
  VEYRA_CHECK(pipeline_->AddRendererToPipeline(RenderType_Start, 0), pipeline_.Get());
  stages_ = 1;
  addStage(RenderType_EditVector);
  addStage(RenderType_Blend);
  addStage(RenderType_Texture);
  VEYRA_CHECK(pipeline_->SetUse(RenderUse_Normal), pipeline_.Get());
  return S_OK;
}

void CBlockRenderer::followAnnotations(_ERenderUse use) {
  if (!followsAnnotations(use)) return;
  char status = 0;
  VEYRA_CHECK(pattern_->GetAnnotationStatus(&status), pattern_.Get());
  // Compared as truth values: going from 1 to 2 changes nothing in the chain, going from 1 to 0
  // updates it.
  if ((status != 0) == (annotations_ != 0)) return;
  VEYRA_CHECK(pipeline_->UpdateRenderPipelineForAnnotations(status), pipeline_.Get());
  // Stored only after the update succeeded, so a failed one is tried again at the next block.
  annotations_ = status;
}

HRESULT CBlockRenderer::RenderBlockToBuffer(int u_inFileStartX, int u_inFileStartY, void* u_pvBuffer,
                                            _ERenderBufferType u_eBufferType, unsigned int u_uiBufferWidth,
                                            unsigned int u_uiBufferHeight, unsigned int u_uiWidth,
                                            unsigned int u_uiHeight, double u_dbZX, double u_dbZY,
                                            _ERenderUse u_eRenderUse) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  // S_FALSE tells the caller that nothing was drawn and the buffer was not touched.
  if (!pipeline_ || !pattern_) return S_FALSE;
  followAnnotations(u_eRenderUse);
  // Without raw data the design is 0 x 0 pixels, which the pipeline refuses untouched.
  const DesignSize size = sizeOf(pattern_.Get());
  // Set for every block, because successive calls may come with different uses.
  VEYRA_CHECK(pipeline_->SetUse(u_eRenderUse), pipeline_.Get());
  const HRESULT hr = pipeline_->RenderBlockToBufferFP(
      u_inFileStartX, u_inFileStartY, u_pvBuffer, u_eBufferType, clampToInt(u_uiBufferWidth),
      clampToInt(u_uiBufferHeight), clampToInt(u_uiWidth), clampToInt(u_uiHeight), clampToInt(size.width),
      clampToInt(size.height), static_cast<unsigned int>(size.drop), u_dbZX, u_dbZY);
  // The pipeline's answer is the caller's (E_INVALIDARG for an empty design), with its record.
  if (FAILED(hr)) {
    // The exception is raised and caught on the spot only to leave an error record; hr itself goes
    // back to the caller unchanged.
    try {
      MakeException(hr, pipeline_.Get(), VEYRA_SOURCE_FILE, __LINE__);
    } catch (const CVeyraException& e) {
      AddErrorFromException(e);
    }
    return hr;
  }
  // Any success code of the pipeline is reported as plain S_OK, which keeps S_FALSE for the
  // missing pattern or pipeline.
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A null pattern is stored as well; later renders then end with S_FALSE.
HRESULT CBlockRenderer::SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                   _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  pattern_ = u_pPattern;
  if (pipeline_)
    VEYRA_CHECK(pipeline_->SetPattern(u_pPattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos), pipeline_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlockRenderer::SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr,
                                                        unsigned short u_usNrOfModels,
                                                        _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  pattern_ = u_pPattern;
  if (pipeline_)
    VEYRA_CHECK(pipeline_->SetPatternAndUseSpecialRepeater(u_pPattern, u_shColorwayNr, u_usNrOfModels,
                                                           u_pstructModelPos, eDropKind),
                pipeline_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The raw data is handed on and not kept here: RenderBlockToBuffer still takes width, height and
// drop from the pattern's own raw data.
HRESULT CBlockRenderer::SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData,
                                                                   short u_shColorwayNr, unsigned short u_usNrOfModels,
                                                                   _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  pattern_ = u_pPattern;
  if (pipeline_)
    VEYRA_CHECK(pipeline_->SetPatternAndUseSpecialRepeaterWithRawData(u_pPattern, u_pRawData, u_shColorwayNr,
                                                                      u_usNrOfModels, u_pstructModelPos),
                pipeline_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The caller gets the very pipeline this object renders with, so stages changed through it show in
// later blocks. A null argument is accepted and ignored.
HRESULT CBlockRenderer::GetRenderPipeline(IRenderPipeline** u_ppPtr) {
  if (!u_ppPtr) return S_OK;
  std::lock_guard guard(lock_);
  return pipeline_.CopyTo(u_ppPtr);
}

HRESULT CBlockRenderer::SetMaxZoom(unsigned int uiMaxZoom) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  // Without a pipeline the limit is dropped and the call still succeeds.
  if (pipeline_) VEYRA_CHECK(pipeline_->SetMaxZoom(uiMaxZoom), pipeline_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// By type, not by place: a stage left out at creation must not take another one with it.
HRESULT CBlockRenderer::RemoveUnusedRendererForFlattenVectorObjs() {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  VEYRA_REQUIRE_IN(pipeline_.Get());
  bool removed = false;
  for (const _ERenderType type : {RenderType_Texture, RenderType_Blend}) {
    // Looked up afresh for each type. With no blend stage installed the chain is start 0, edit 1,
    // texture 2, so a fixed index 3 would miss the texture stage. A negative index means the type
    // is not in the chain.
    int at = -1;
    VEYRA_CHECK(pipeline_->GetIndexOfRenderer(type, 0, &at), pipeline_.Get());
    if (at < 0) continue;
    VEYRA_CHECK(pipeline_->RemoveRendererFromPipeline(at), pipeline_.Get());
    removed = true;
  }
  // One stage found is enough for success; calling again on the same chain finds neither and
  // fails.
  if (!removed) VEYRA_THROW(err::RendererIndexOutOfRange);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlockRenderer::GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  // Unlike SetMaxZoom, this one cannot succeed without a pipeline, since there would be no
  // sequence to return.
  VEYRA_REQUIRE_IN(pipeline_.Get());
  VEYRA_CHECK(pipeline_->GetModelSequence(u_pusNrOfModels, u_ppStructure), pipeline_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering

using veyra::rendering::CBlockRenderer;
// Clients create the class by this class id or by either program id, so changing one of them
// breaks those that use it.
VEYRA_REGISTER_CLASS(CBlockRenderer, "{96C3D1C1-9322-404D-BC1A-4CE466C31AF1}", "Rendering.BlockRenderer.1",
                     "Rendering.BlockRenderer", "")
