#pragma once
// A design window: the child window of the main frame that shows one document's view. It is
// the document's stop on the road of commands (Save, Save As, the version-3.00 copy,
// Close) and asks before a modified design is closed.
#include <QMdiSubWindow>
#include <memory>

#include "app/shell/documents/veyra_doc.h"
#include "app/shell/frame/commands/command_target.h"
#include "app/shell/frame/workspace/close_query.h"

namespace veyra::app {

class CChildFrame;
class DesignView;

class CDocWindow : public QMdiSubWindow, public shell::CommandTarget, public shell::CloseQuery {
 public:
  explicit CDocWindow(std::unique_ptr<CVeyraDoc> doc);
  ~CDocWindow() override;

  CVeyraDoc& document() { return *doc_; }
  CChildFrame& childFrame() { return *frame_; }

  // The view agrees and a changed design was saved or let go; false keeps the window.
  bool queryClose() override;
  void closeAgreed() override { agreed_ = true; }

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void followTitle();

  std::unique_ptr<CVeyraDoc> doc_;
  CChildFrame* frame_ = nullptr;
  bool agreed_ = false;
};

// The view of a design window.
DesignView* createDesignView(CVeyraDoc& doc);

}  // namespace veyra::app
