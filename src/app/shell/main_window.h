#pragma once
// The main window of start-up: an empty frame until the workstation's own main frame
// takes its place.
#include <QMainWindow>
#include <memory>

namespace veyra::app {

std::unique_ptr<QMainWindow> createMainWindow();

}  // namespace veyra::app
