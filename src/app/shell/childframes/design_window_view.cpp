#include "app/shell/childframes/design_window_view.h"

#include "app/shell/dialogs/density_info_dialog.h"
#include "app/shell/dialogs/magnifier_dialog.h"
#include "app/shell/dialogs/multi_colorway_dialog.h"
#include "app/shell/dialogs/raster_info_dialog.h"
#include "framework/handler_catch.h"

namespace veyra::app {
namespace {

constexpr int kMagnifier = 35060, kDensityInfo = 32923, kRasterInfo = 35061;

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
  magnifier_.reset();
  shelldialogs::CMultiColorwayDialog::DestroyAllFor(pattern());
  if (auto* raster = shelldialogs::CRasterInfoDlg::of(window(), false)) raster->ReleaseView(&identity());
}

bool DesignView::handlesCommand(int id) const {
  return id == kMagnifier || id == kDensityInfo || id == kRasterInfo || CImageView::handlesCommand(id);
}

void DesignView::onCommand(int id) {
  if (id == kMagnifier) return OnMagnifier();
  if (id == kDensityInfo) return OnDensityInfo();
  if (id == kRasterInfo) return OnRasterInfo();
  CImageView::onCommand(id);
}

bool DesignView::updateCommand(int id, shell::CommandState& state) {
  if (id == kDensityInfo || id == kRasterInfo) return state.enabled = true;
  if (id != kMagnifier) return CImageView::updateCommand(id, state);
  state.enabled = !m_boBusy;
  return true;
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
    magnifier_->setAttribute(Qt::WA_ShowWithoutActivating);
    magnifier_->OnInitDialog();
  }
  magnifier_->show();
  magnifier_->UpdateJoining();
  VEYRA_HANDLER_CATCH
}

void DesignView::OpenColorwayView(unsigned short colorway) {
  VEYRA_HANDLER_TRY
  shelldialogs::CMultiColorwayDialog::Open(pattern(), colorway, window());
  VEYRA_HANDLER_CATCH
}

void DesignView::OnCursorOverFile(int x, int y) {
  if (magnifier_ && magnifier_->isVisible()) magnifier_->CenterAt(x, y);
}

void DesignView::RedrawMagnifier() {
  if (magnifier_) magnifier_->RedrawFull();
}

}  // namespace veyra::app
