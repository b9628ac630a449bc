/*
 * Builds the main frame and hands it over, or null when create() fails.
 */
#include "app/shell/main_window.h"

#include "app/shell/frame/main_frame.h"

namespace veyra::app {

std::unique_ptr<QMainWindow> createMainWindow() {
  auto frame = std::make_unique<veyra::shell::CMainFrame>();
  if (!frame->create()) return nullptr;
  return frame;
}

}  // namespace veyra::app
