/*
 * Adds, selects and clears tabs by position on top of QTabWidget.
 */
#include "x_tab_ctrl.h"

namespace veyra::widgets {

CXTabCtrl::CXTabCtrl(QWidget* parent) : QTabWidget(parent) {}

int CXTabCtrl::AddTab(QWidget* page, const QString& caption) { return addTab(page, caption); }

void CXTabCtrl::RemoveAllTabs() {
  while (count() > 0) {
    // Fetched before removeTab, after which index 0 names the next page.
    QWidget* page = widget(0);
    removeTab(0);
    if (page) page->hide();
  }
}

void CXTabCtrl::SelectTab(int position) {
  if (position < 0 || position >= count()) return;
  setCurrentIndex(position);
}

}  // namespace veyra::widgets
