#pragma once
// A design window: the child window of the main frame that shows one document's view. It is
// the document's stop on the road of commands (Save, Save As, the version-3.00 copy,
// Close) and asks before a modified design is closed.
#include <QMdiSubWindow>
#include <memory>

#include "app/shell/frame/command_target.h"
#include "app/shell/veyra_doc.h"

namespace veyra::app {

class CDocWindow : public QMdiSubWindow, public shell::CommandTarget {
 public:
  explicit CDocWindow(std::unique_ptr<CVeyraDoc> doc);
  ~CDocWindow() override;

  CVeyraDoc& document() { return *doc_; }

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void followTitle();

  std::unique_ptr<CVeyraDoc> doc_;
};

// The widget that shows the design: where the design view will go.
QWidget* createDesignView(CVeyraDoc& doc);

}  // namespace veyra::app
