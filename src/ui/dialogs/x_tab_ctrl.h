#pragma once
// The tab control that hosts child dialogs as its pages: a page is added with its caption, all
// tabs are removed at once (the pages stay, hidden, for the next set), and a tab is selected
// with its page shown.
//
//   auto* tabs = new veyra::dialogs::CXTabCtrl(this);
//   tabs->AddTab(screenPage, texts(54));
//   tabs->SelectTab(0);
#include <QString>
#include <QTabWidget>

namespace veyra::dialogs {

class CXTabCtrl : public QTabWidget {
 public:
  explicit CXTabCtrl(QWidget* parent = nullptr);

  // The new tab's position.
  int AddTab(QWidget* page, const QString& caption);
  // The pages are not deleted: they stay children of this control and hidden.
  void RemoveAllTabs();
  // Positions outside the tabs are ignored.
  void SelectTab(int position);
};

}  // namespace veyra::dialogs
