// The preview copies of an open command and what the view is told about them.
#include <utility>
#include <vector>

#include "command_mgr_p.h"
#include "command_preview_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "platform/log_hook.h"

namespace veyra::commands {
namespace {

PreviewDesign designOf(IPattern* pattern) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(raw.ReleaseAndGetAddressOf()), pattern);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  PreviewDesign d;
  VEYRA_CHECK(raw->GetResX(&d.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&d.resY), raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&d.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&d.height), raw.Get());
  if (!(d.resX > 0) || !(d.resY > 0) || d.width == 0 || d.height == 0) VEYRA_THROW(err::OutOfRange);
  return d;
}

// The design stays locked with the dialog's id while its rectangles are computed.
class PreviewLock {
 public:
  PreviewLock(IPatternCmds* cmds, unsigned int id) : cmds_(cmds), id_(id) {
    if (cmds_) VEYRA_CHECK(cmds_->LockByCmd(id_), cmds_);
  }
  PreviewLock(const PreviewLock&) = delete;
  PreviewLock& operator=(const PreviewLock&) = delete;
  ~PreviewLock() {
    if (cmds_) cmds_->TerminateLocking(id_);  // a failure of the computation is the one passed on
  }
  void release() {
    if (IPatternCmds* c = std::exchange(cmds_, nullptr)) VEYRA_CHECK(c->TerminateLocking(id_), c);
  }

 private:
  IPatternCmds* cmds_;
  unsigned int id_;
};

// Copies not yet handed to the record are ended when making the next one fails.
struct MadeCopies {
  std::vector<ComPtr<IPattern>> copies;
  ~MadeCopies() {
    for (ComPtr<IPattern>& c : copies) {
      try {
        destroyPattern(c);
      } catch (const CVeyraException&) {
        // the copy is let go without its end; the failure that got here is the one passed on
      }
    }
  }
};

void makeCopies(CActivePlugIn& record, bool refresh) {
  IVeyraCommand* plugIn = record.plugIn.Get();
  _EPreviewMode mode = PreviewMode_None;
  if (FAILED(plugIn->GetPreviewMode(&mode)) || mode == PreviewMode_None || !record.pattern) return;
  char newDesign = 0, disableOpen = 0;
  QString dstPath;
  plugIn->IsResultingInNewDesign(&newDesign, &dstPath, &disableOpen);
  const char notNewDesign = newDesign ? 0 : 1;
  IVeyraView* view = record.view.Get();
  if (view) {
    view->InformPreview(PreviewInform_Stop, notNewDesign, mode, 0);
    view->InformPreview(PreviewInform_ReleasePattern, notNewDesign, mode, 0);
  }
  const PreviewGeometry g{record.previewWidth,     record.previewHeight, record.previewSrcWidth,
                          record.previewSrcHeight, record.previewX,      record.previewY};
  const int n = record.additionalPatternCount();
  MadeCopies made;
  made.copies.resize(std::size_t(n) + 1);
  PreviewDesign main;
  PreviewArea mainArea;
  for (int i = 0; i <= n; ++i) {
    const ComPtr<IPattern> p = i == 0 ? record.pattern : record.GetAdditionalPattern(i);
    if (!p) continue;
    const PreviewDesign d = designOf(p.Get());
    const PreviewArea a = i == 0 ? mainPreviewArea(mode, g, d) : additionalPreviewArea(mode, g, main, mainArea, d);
    if (i == 0) {
      main = d;
      mainArea = a;
      record.rectX = a.x;
      record.rectY = a.y;
      record.rectWidth = static_cast<int>(a.width);
      record.rectHeight = static_cast<int>(a.height);
    }
    VEYRA_CHECK(p->CreatePreview(made.copies[std::size_t(i)].ReleaseAndGetAddressOf(), a.x, a.y, a.width, a.height,
                                 a.previewWidth, a.previewHeight),
                p.Get());
  }
  std::vector<ComPtr<IPattern>> shared = made.copies;  // references only: a failure below ends them once
  record.replaceSourcePatterns(made.copies);
  record.previewCopies = std::make_shared<PreviewCopies>(std::move(shared));
  if (view)
    view->InformPreview(refresh ? PreviewInform_Init : PreviewInform_Reset, notNewDesign, mode, record.moduleIndex);
}

}  // namespace

PreviewCopies::~PreviewCopies() {
  for (ComPtr<IPattern>& c : copies_) {
    try {
      destroyPattern(c);
    } catch (const CVeyraException&) {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: A preview copy could not be destroyed !"));
    }
  }
}

void preparePreviewJob(CActivePlugIn& record, CThreadParam& job, bool refresh) {
  PreviewLock lock(record.cmds.Get(), record.uiHandle.uiCmdID);
  makeCopies(record, refresh);
  lock.release();
  job.setPreviewValues({static_cast<unsigned int>(record.previewDisplayMode), record.rectX, record.rectY,
                        record.rectWidth, record.rectHeight});
  job.keepPreviewCopies(record.previewCopies);
  for (int i = 0; i <= record.additionalPatternCount(); ++i) {
    ComPtr<IPattern> copy;
    record.GetSourcePattern(i, copy.ReleaseAndGetAddressOf());
    if (copy) job.SetPattern(i, copy.Get());
  }
  job.ClearLockFlag();
}

// The preview window or source of the view's command for the module changes; its preview
// is computed again. Without such a command nothing happens.
HRESULT CCommandMgr::SetPreviewSize(IVeyraView* u_pView, int u_inModuleIndex, int u_inWidth, int u_inHeight) {
  VEYRA_COM_TRY
  if (CActivePlugIn* record = commandOfView(u_pView, u_inModuleIndex, nullptr)) {
    record->previewWidth = u_inWidth;
    record->previewHeight = u_inHeight;
    startPreview(*record, false);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::SetPreviewSource(IVeyraView* u_pView, int u_inModuleIndex, int u_inPosX, int u_inPosY,
                                      int u_inWidth, int u_inHeight) {
  VEYRA_COM_TRY
  if (CActivePlugIn* record = commandOfView(u_pView, u_inModuleIndex, nullptr)) {
    record->previewX = u_inPosX;
    record->previewY = u_inPosY;
    record->previewSrcWidth = u_inWidth;
    record->previewSrcHeight = u_inHeight;
    startPreview(*record, false);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::TerminatePreview(IVeyraView* u_pView, int u_inModuleIndex) {
  VEYRA_COM_TRY
  if (CActivePlugIn* record = commandOfView(u_pView, u_inModuleIndex, nullptr))
    VEYRA_CHECK(record->plugIn->TerminatePreview(), record->plugIn.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The view chose another display of the preview: the first command of the view that
// previews at all shows it, computed again.
HRESULT CCommandMgr::SelectPreviewMode(IVeyraView* u_pView, int u_inPreviewDisplayMode) {
  VEYRA_COM_TRY
  CActivePlugIn* record = commandOfView(u_pView, -1, nullptr);
  if (!record || record->kept) return S_OK;
  _EPreviewMode mode = PreviewMode_None;
  VEYRA_CHECK(record->plugIn->GetPreviewMode(&mode), record->plugIn.Get());
  if (mode == PreviewMode_None) return S_OK;
  record->previewDisplayMode = u_inPreviewDisplayMode;
  _CmdHandle handle = record->uiHandle;
  return OnParameterChanged(record->plugIn.Get(), &handle);
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::commands
