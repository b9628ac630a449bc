#include "app/shell/startup/main_window.h"

#include "app/shell/dialogs/frame_tool_windows.h"
#include "app/shell/documents/doc_template.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"

namespace veyra::app {
namespace {

// The frame with its tool windows and the application's document template as the last
// stops of its commands.
class DocumentFrame : public veyra::shell::CMainFrame {
 public:
  DocumentFrame() : documents_(mdiArea(), DocumentHooks::standard()), tools_(this, &documents_) {
    setApplicationTarget(&tools_);
  }

  CDocTemplate& documents() { return documents_; }

 private:
  CDocTemplate documents_;
  shelldialogs::FrameToolWindows tools_;
};

}  // namespace

std::unique_ptr<QMainWindow> createMainWindow() {
  auto frame = std::make_unique<DocumentFrame>();
  if (!frame->create()) return nullptr;
  // The plug-ins are loaded by now; a failure is told and the frame opens with what it has.
  veyra::handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame->UpdatePlugInToolbars(); });
  return frame;
}

CDocTemplate* documentTemplateOf(QMainWindow* window) {
  auto* frame = dynamic_cast<DocumentFrame*>(window);
  return frame ? &frame->documents() : nullptr;
}

}  // namespace veyra::app
