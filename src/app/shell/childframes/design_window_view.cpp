/*
 * Runs the commands of a design window's view, makes its tool windows on first use and passes
 * changes of the design on to them. Commands arrive in onCommand, and those not handled here go to
 * CImageView. Grid options and vector information sit in docking bars of the enclosing child
 * frame, so without such a frame their commands do nothing, while the magnifier belongs to the
 * view. Changes of geometry or identity only mark the frame's layout dirty; it is brought up to
 * date once the design is valid again.
 */
#include "app/shell/childframes/design_window_view.h"

#include "app/shell/childframes/child_frame.h"
#include "app/shell/dialogs/density_info_dialog.h"
#include "app/shell/dialogs/grid_option_dialog.h"
#include "app/shell/dialogs/magnifier_dialog.h"
#include "app/shell/dialogs/multi_colorway_dialog.h"
#include "app/shell/dialogs/raster_info_dialog.h"
#include "app/shell/dialogs/vector_info_dialog.h"
#include "app/shell/frame/frame_dialogs.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"

namespace veyra::app {
namespace {

constexpr int kMagnifier = 35060, kGridLines = 35040, kGridOptions = 35042, kVectorInfo = 32917, kDensityInfo = 32923,
              kRasterInfo = 35061;
constexpr int kGridBarTitle = 61516, kVectorInfoTitle = 61517;

bool holdsVectorObjects(IPattern* design) {
  ComPtr<IVectorObjList> list;
  unsigned int n = 0;
  return design && SUCCEEDED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) && list &&
         SUCCEEDED(list->GetNrOfObjects(&n)) && n > 0;
}

// The frame puts the view inside its client widget, so the search climbs past direct parents. Null
// when the view stands elsewhere, which callers must check.
CChildFrame* childFrameOf(QWidget* view) {
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<CChildFrame*>(w)) return frame;
  return nullptr;
}

}  // namespace

DesignView::DesignView(IPattern* design, QWidget* parent) : CImageView(parent) {
  setPattern(design);
  setMinimumSize(200, 150);
  VEYRA_HANDLER_TRY
  OnInitialUpdate();
  VEYRA_HANDLER_CATCH
}

// The tool windows of the design go with its view.
DesignView::~DesignView() {
  // These pointers turn null when a bar has already deleted its dialog, and deleting null does
  // nothing.
  delete gridWnd_.data();
  delete vectorInfo_.data();
  magnifier_.reset();
  shelldialogs::CMultiColorwayDialog::DestroyAllFor(pattern());
  if (auto* raster = shelldialogs::CRasterInfoDlg::of(window(), false)) raster->ReleaseView(&identity());
}

bool DesignView::handlesCommand(int id) const {
  return id == kMagnifier || id == kGridOptions || id == kVectorInfo || id == kDensityInfo || id == kRasterInfo ||
         CImageView::handlesCommand(id);
}

void DesignView::onCommand(int id) {
  if (id == kMagnifier) return OnMagnifier();
  if (id == kGridOptions) return OnGridOptions();
  if (id == kVectorInfo) return OnVectorInfo();
  if (id == kDensityInfo) return OnDensityInfo();
  if (id == kRasterInfo) return OnRasterInfo();
  // The base class runs first, so gridShown() below tells the state after the switch. A gridBar_
  // of -1 means that no bar was made yet.
  CImageView::onCommand(id);
  if (id == kGridLines && !gridShown() && gridBar_ >= 0)
    if (CChildFrame* frame = childFrameOf(this)) frame->HideDockingBar(gridBar_);
}

bool DesignView::updateCommand(int id, shell::CommandState& state) {
  if (id == kDensityInfo || id == kRasterInfo) return state.enabled = true;
  if (id == kGridOptions || id == kVectorInfo) {
    // Vector information can be opened at any time, grid options only while the grid lines show.
    state.enabled = id == kVectorInfo || gridShown();
    return true;
  }
  if (id != kMagnifier) return CImageView::updateCommand(id, state);
  state.enabled = !m_boBusy;
  return true;
}

// Only in a design window: the bar is made once, the window takes the design's size and
// resolution then.
void DesignView::OnGridOptions() {
  CChildFrame* frame = childFrameOf(this);
  if (!frame) return;
  // Once the dialog has been deleted this is null again, and the next call makes a new dialog and
  // bar, with gridBar_ taking the new index.
  if (!gridWnd_) {
    auto* dialog = new shelldialogs::CGridOptionDialog(this);
    dialog->OnInitDialog();
    gridBar_ = frame->CreateDockingBar(0, dialog, shelldialogs::CGridOptionDialog::kTemplate,
                                       shell::textOf(kGridBarTitle), Qt::RightDockWidgetArea);
    gridWnd_ = dialog;
    // Starting values only; later changes reach the open dialog through OnDesignGeometryChanged.
    const views::ViewGeometry& g = state().geometry;
    gridWnd_->SetResolution(g.resX, g.resY);
    gridWnd_->SetMaxima(g.fileWidth, g.fileHeight);
  }
  frame->ShowDockingBar(gridBar_);
  gridWnd_->show();
}

// The main window's density window, shown without taking the focus from the view.
void DesignView::OnDensityInfo() {
  VEYRA_HANDLER_TRY
  if (auto* dialog = shelldialogs::CDensityInfoDlg::of(window(), true)) dialog->show();
  VEYRA_HANDLER_CATCH
}

void DesignView::OnRasterInfo() {
  VEYRA_HANDLER_TRY
  if (auto* dialog = shelldialogs::CRasterInfoDlg::of(window(), true)) dialog->show();
  VEYRA_HANDLER_CATCH
}

void DesignView::OnMagnifier() {
  VEYRA_HANDLER_TRY
  if (!magnifier_) {
    magnifier_ = std::make_unique<shelldialogs::CMagnifierDialog>(pattern(), this, this);
    // Must be set before show(), as it keeps the window from taking the focus when it appears.
    magnifier_->setAttribute(Qt::WA_ShowWithoutActivating);
    magnifier_->OnInitDialog();
  }
  magnifier_->show();
  magnifier_->UpdateJoining();
  VEYRA_HANDLER_CATCH
}

// Only a magnifier the user opened follows: the switch opens none.
void DesignView::ToggleMagnifierFollow() {
  if (magnifier_) magnifier_->ToggleFollowCursor();
}

// Reached by the command and, queued, from showEvent and OnVectorObjectsChanged. The right side
// passed here counts only when the settings name no other place.
void DesignView::OnVectorInfo() {
  CChildFrame* frame = childFrameOf(this);
  if (!frame) return;
  if (!vectorInfo_) {
    auto* dialog = new shelldialogs::CVectorInfoDlg(pattern(), this);
    dialog->OnInitDialog();
    vectorBar_ = frame->CreateDockingBar(CChildFrame::kVectorInfoKind, dialog, shelldialogs::CVectorInfoDlg::kTemplate,
                                         shell::textOf(kVectorInfoTitle), Qt::RightDockWidgetArea);
    vectorInfo_ = dialog;
  }
  frame->ShowDockingBar(vectorBar_);
  vectorInfo_->show();
}

HRESULT DesignView::DisplayCIDockingWindow(char show) {
  if (CChildFrame* frame = childFrameOf(this)) {
    if (show)
      frame->ShowColorInfoDockingWindow();
    else
      frame->HideColorInfoDockingWindow();
  }
  // Also without a child frame, unlike GetDockingDlgHwnd, which then fails.
  return S_OK;
}

// Outside the program's child frame there is no docking window: E_FAIL, without an error
// record.
HRESULT DesignView::GetDockingDlgHwnd(QWidget** out) {
  if (!out) return E_POINTER;
  CChildFrame* frame = childFrameOf(this);
  *out = frame ? frame->GetColorInfoHostWindow() : nullptr;
  return frame ? S_OK : E_FAIL;
}

shelldialogs::CGridOptionDialog* DesignView::gridOptions() const { return gridWnd_.data(); }
shelldialogs::CVectorInfoDlg* DesignView::vectorInfo() const { return vectorInfo_.data(); }

HRESULT DesignView::GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) {
  if (!groups || !index) return E_POINTER;
  *groups = nullptr;
  *index = 0xFFFFFFFF;
  // Without the dialog the outputs keep null and 0xFFFFFFFF and the call still succeeds, so
  // callers must look at the values, not just the result.
  if (vectorInfo_) vectorInfo_->GetFocusInfo(groups, index);
  return S_OK;
}

void DesignView::RefreshVectorInfo() {
  VEYRA_HANDLER_TRY
  if (vectorInfo_) vectorInfo_->CheckFocusPackage();
  VEYRA_HANDLER_CATCH
}

// A design that holds vector objects shows them from the start.
void DesignView::showEvent(QShowEvent* e) {
  CImageView::showEvent(e);
  // Show events come again whenever the view is shown anew; the flag keeps a bar the user closed
  // from reopening.
  if (shownOnce_) return;
  shownOnce_ = true;
  // Queued so that the bar is made after the show event has ended. With the view as context, the
  // call is dropped if the view is deleted first.
  if (holdsVectorObjects(pattern()))
    QMetaObject::invokeMethod(
        this, [this] { OnVectorInfo(); }, Qt::QueuedConnection);
}

void DesignView::OnVectorObjectsChanged() {
  if (vectorInfo_ || !holdsVectorObjects(pattern())) return;
  // Asked while the list adds its object: the bar opens once the change is done.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Asked again because things may have changed by now: three objects added in one go can
        // queue three calls, of which the first opens the bar and the others find vectorInfo_ set.
        if (!vectorInfo_ && holdsVectorObjects(pattern())) OnVectorInfo();
      },
      Qt::QueuedConnection);
}

void DesignView::OnDesignGeometryChanged() {
  // Marked even without grid options, since the frame's tooltip shows the design's size and
  // resolution.
  if (CChildFrame* frame = childFrameOf(this)) frame->SetLayoutDirty();
  if (!gridWnd_) return;
  const views::ViewGeometry& g = state().geometry;
  gridWnd_->SetResolution(g.resX, g.resY);
  gridWnd_->SetMaxima(g.fileWidth, g.fileHeight);
}

void DesignView::OpenColorwayView(unsigned short colorway) {
  VEYRA_HANDLER_TRY
  shelldialogs::CMultiColorwayDialog::Open(pattern(), colorway, window());
  VEYRA_HANDLER_CATCH
}

// Another design took the view's place (a switch, a reload): the document's identity and title
// follow it, and the window lays out anew once the design is valid.
void DesignView::OnDesignIdentityChanged() {
  if (identityChanged_) identityChanged_();
  if (CChildFrame* frame = childFrameOf(this)) frame->SetLayoutDirty();
}

void DesignView::OnDesignValidAgain() {
  // Does nothing unless the layout was marked dirty before; otherwise it renews the bar captions
  // and the tooltip.
  if (CChildFrame* frame = childFrameOf(this)) frame->UpdateLayoutIfDirty();
}

void DesignView::OnCursorOverFile(int x, int y) {
  // A hidden magnifier is not moved, whereas RedrawMagnifier redraws it even then.
  if (magnifier_ && magnifier_->isVisible()) magnifier_->CenterAt(x, y);
}

void DesignView::RedrawMagnifier() {
  if (magnifier_) magnifier_->RedrawFull();
}

}  // namespace veyra::app
