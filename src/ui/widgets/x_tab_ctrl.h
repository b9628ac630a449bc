#pragma once
// The tab control of the dialogs that host child pages: pages added in order with their
// captions, each tab selectable or not on its own, all tabs removed at once (the pages stay,
// hidden, for the next set). A disabled tab cannot be chosen by click or key; SelectTab shows
// it anyway, as the dialog that disabled it decides.
//
//   auto* tabs = new veyra::widgets::CXTabCtrl(this);
//   tabs->AddTab(screenPage, texts(54));
//   tabs->SelectTab(0);
#include <QString>
#include <QTabWidget>

namespace veyra::widgets {

class CXTabCtrl : public QTabWidget {
 public:
  explicit CXTabCtrl(QWidget* parent = nullptr);

  // The new tab's position.
  int AddTab(QWidget* page, const QString& caption);
  // The pages are not deleted: they stay children of this control and hidden.
  void RemoveAllTabs();
  void EnableTab(int index, bool enable) { setTabEnabled(index, enable); }
  bool IsTabEnabled(int index) const { return isTabEnabled(index); }
  // Positions outside the tabs are ignored.
  void SelectTab(int position);
  int GetCurSel() const { return currentIndex(); }
};

}  // namespace veyra::widgets
