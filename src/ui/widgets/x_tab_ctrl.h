#pragma once
// The tab control of the calibration dialogs: pages added in order, each tab selectable or
// not on its own. A disabled tab cannot be chosen by click or key; SelectTab shows it
// anyway, as the dialog that disabled it decides.
#include <QTabWidget>

namespace veyra::widgets {

class CXTabCtrl : public QTabWidget {
 public:
  explicit CXTabCtrl(QWidget* parent = nullptr) : QTabWidget(parent) {}

  int AddTab(QWidget* page, const QString& caption) { return addTab(page, caption); }
  void EnableTab(int index, bool enable) { setTabEnabled(index, enable); }
  bool IsTabEnabled(int index) const { return isTabEnabled(index); }
  void SelectTab(int index) { setCurrentIndex(index); }
  int GetCurSel() const { return currentIndex(); }
};

}  // namespace veyra::widgets
