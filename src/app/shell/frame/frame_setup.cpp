// The setup sheet of the frame: made on the first setup command, kept to the end, its general
// page observed so that each Apply reaches the design views.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/frame/status/progress_observer.h"
#include "design_view.h"
#include "framework/interfaces/observer.h"
#include "framework/veyra_exception.h"
#include "main_frame.h"
#include "ui/setup/setup_dialog.h"

namespace veyra::shell {

void CMainFrame::makeSetupSheet() {
  if (setup_) return;
  setup_ = new setup::CSetupDialog(tr("Setup"), nullptr, this);
  setup_->create();
  // The progress observer carries the frame's events from its observed objects; it hears
  // the general page as well (event 94 after each Apply).
  IObserverSink* page = setup_->GetGeneralSetupObserverSink();
  if (page && progressObserver_ && SUCCEEDED(queryInterface(page, setupObserved_.ReleaseAndGetAddressOf())))
    VEYRA_CHECK(setupObserved_->AddObserver(progressObserver_.Get()), setupObserved_.Get());
}

void CMainFrame::OnSetup() {
  makeSetupSheet();
  setup_->show();
  setup_->raise();
}

void CMainFrame::OnAddSetupTab(QWidget* page) {
  makeSetupSheet();
  setup_->AddDynTab(page);
}

void CMainFrame::OnRegistrySettingsChanged() {
  for (QMdiSubWindow* child : mdi_->subWindowList()) {
    if (CVeyraView* view = designViewOf(child)) {
      view->ReloadGeneralSettings();
      view->ApplyDisplaySettings();
    }
  }
}

}  // namespace veyra::shell
