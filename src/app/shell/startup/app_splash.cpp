// The start-up's splash: shown from the step after the single-instance test to the step before
// the main window shows, only where a user sees it.
#include <QApplication>

#include "app/shell/frame/help/program_pictures.h"
#include "app/shell/startup/app_interface.h"
#include "app/shell/startup/startup_messages.h"
#include "app/shell/startup/veyra_app.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/progress_painter.h"

namespace veyra::app {

CVeyraApp::Step CVeyraApp::createSplash() {
  if (options_.backgroundJob || !options_.commandLine.showSplash || windowlessPlatform() ||
      !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return Step::GoOn;
  auto* splash =
      new veyra::shell::CSplashWindow(veyra::shell::kSplashPicture, veyra::shell::CSplashWindow::kNever, &splash_);
  splash_ = splash;
  if (!splash->Create()) splash->Close();
  // The application's firmware call-back tells a device's download on the splash meanwhile.
  appItf_->setFirmwareText([this](const QString& text) { showSplashText(text); });
  return Step::GoOn;
}

// A device whose plug-in draws its firmware download draws it on the splash.
void CVeyraApp::handFirmwarePainter() {
  if (!splash_ || !moduleMgr_) return;
  ComPtr<IProgressPainter> painter;
  if (SUCCEEDED(moduleMgr_->GetFirmwareProgressPainter(painter.ReleaseAndGetAddressOf())) && painter)
    splash_->SetProgressPainter(painter.Get());
}

// The drivers of the spectrophotometers come with the plug-ins; the step only tells the user.
CVeyraApp::Step CVeyraApp::closeSplash() {
  appItf_->setFirmwareText({});
  if (splash_) splash_->Close();
  return Step::GoOn;
}

void CVeyraApp::showSplashText(const QString& text) {
  if (splash_) splash_->SetStatusText(text);
}

}  // namespace veyra::app
