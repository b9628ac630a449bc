#pragma once
// The Window menu's list of the design windows (command 32855): activate one, save it or
// close it. A window that asks its user on closing asks as its close box would.
#include <QDialog>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;

namespace veyra::shell {

class WindowsDialog : public QDialog {
 public:
  WindowsDialog(QMdiArea* area, QWidget* parent);

 private:
  void refill();
  QMdiSubWindow* selected() const;
  void activate();
  void save();
  void closeWindow();

  QMdiArea* area_;
  QListWidget* list_;
};

}  // namespace veyra::shell
