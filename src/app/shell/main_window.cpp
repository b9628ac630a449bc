#include "app/shell/main_window.h"

namespace veyra::app {

std::unique_ptr<QMainWindow> createMainWindow() {
  auto frame = std::make_unique<QMainWindow>();
  frame->setObjectName(QStringLiteral("MainFrame"));
  frame->setWindowTitle(QStringLiteral("Weftorane"));
  frame->resize(1024, 768);
  return frame;
}

}  // namespace veyra::app
