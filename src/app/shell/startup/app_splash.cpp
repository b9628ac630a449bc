// The start-up's splash: shown from the step after the single-instance test to the step before
// the main window shows, only where a user sees it.
#include <QApplication>

#include "app/shell/frame/help/program_pictures.h"
#include "app/shell/startup/startup_messages.h"
#include "app/shell/startup/veyra_app.h"

namespace veyra::app {

CVeyraApp::Step CVeyraApp::createSplash() {
  if (options_.backgroundJob || !options_.commandLine.showSplash || windowlessPlatform() ||
      !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return Step::GoOn;
  auto* splash =
      new veyra::shell::CSplashWindow(veyra::shell::kSplashPicture, veyra::shell::CSplashWindow::kNever, &splash_);
  splash_ = splash;
  if (!splash->Create()) splash->Close();
  return Step::GoOn;
}

// The drivers of the spectrophotometers come with the plug-ins; the step only tells the user.
CVeyraApp::Step CVeyraApp::closeSplash() {
  if (splash_) splash_->Close();
  return Step::GoOn;
}

void CVeyraApp::showSplashText(const QString& text) {
  if (splash_) splash_->SetStatusText(text);
}

}  // namespace veyra::app
