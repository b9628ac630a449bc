#pragma once
// The main window of start-up: the workstation's MDI main frame, built and ready to show.
#include <QMainWindow>
#include <memory>

namespace veyra::app {

class CDocTemplate;

// The frame over the published module manager and its command manager; null when its
// creation failed, which it has told the user.
std::unique_ptr<QMainWindow> createMainWindow();
// The document template of a window createMainWindow made; null for any other window.
CDocTemplate* documentTemplateOf(QMainWindow* window);

}  // namespace veyra::app
