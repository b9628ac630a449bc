#pragma once
// The task list window (21021) that a click on status pane 0 shows: every command the progress
// manager follows, running or ended, with its kind, progress and time remaining. Modeless,
// made once by the frame; it reads the list again whenever a progress changes while it shows.
#include <QDialog>

#include "platform/com_ptr.h"

struct IQueryProgress;
class QTreeWidget;

namespace veyra::shell {

class CTaskListDialog : public QDialog {
 public:
  CTaskListDialog(IQueryProgress* progresses, QWidget* parent);
  void refresh();
  QTreeWidget* list() const { return list_; }

 private:
  ComPtr<IQueryProgress> progresses_;
  QTreeWidget* list_;
};

}  // namespace veyra::shell
