// The package tabs: kept in step with the design's packages, and the tab control's messages.
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "package_dialog.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"

namespace veyra::colorinfo {

void CColorInfoDialog::OnPackageAdded() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The new package takes the next free number: with two packages known it becomes number 2, and
    // the count goes to 3.
    const unsigned short n = packageCount_;
    pages_.resize(std::size_t(n) + 1, nullptr);
    pages_[n] = makePackagePage(n);
    packageCount_ = n + 1;
    // Reread before the position is looked up, so that the lookup works on an order that includes
    // the new package.
    ReadPackageOrder();
    const int position = tabOfPackage(n);
    const QSignalBlocker quiet(tabs_);  // no user's selection
    tabs_->AddTab(pages_[n], reads::packageName(design_.Get(), n), 0, dialogMode_ != 1, dialogMode_ != 1);
    // A package the design did not put last in its order moves to its place.
    if (position >= 0) tabs_->ChangeTabSequence(tabs_->count() - 1, position);
    pages_[n]->SetPattern(design_.Get(), n, 1, maskList_);
    tabs_->setCurrentIndex(position >= 0 ? position : tabs_->count() - 1);
    // The tab control's signals are blocked, so selecting the tab does not bring up its page; that
    // has to be done by hand.
    showPage(tabs_->currentIndex());
    VEYRA_CHECK(design_->SetCurrentPackage(n, 1), design_.Get());
    currentPackage_ = reads::currentPackage(design_.Get());
    tabs_->update();
    RefreshAddDialog();
    RefreshAllColorwayItems();
  });
}

void CColorInfoDialog::OnPackageRemoved(unsigned short package) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // With three packages, number 2 passes and number 3 is ignored, which also keeps the index
    // into pages_ in range.
    if (package + 1 > packageCount_) return;
    // Package 0 is never taken out of the window; the user gets a message and tabs and pages stay
    // as they are.
    if (package == 0) {
      ComPtr<ITextManager> texts;
      DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
      if (texts) texts->SetErrorDialog(err::FirstPackageStays);
      return;
    }
    CPackageDialog* gone = pages_[package];
    gone->ReleaseControls();
    gone->MarkClosingWithDesign();
    const QSignalBlocker quiet(tabs_);  // no user's selection
    // The tab is looked up in the order from before the removal, which is why ReadPackageOrder
    // runs only further down.
    tabs_->DeleteTab(tabOfPackage(package));
    pageStack_->removeWidget(gone);
    delete gone;
    pages_.erase(pages_.begin() + package);
    // Page index and package number must stay equal. With package 1 of 0 to 3 gone, the former
    // pages 2 and 3 move to 1 and 2 and are told their new numbers.
    for (std::size_t i = package; i < pages_.size(); ++i) pages_[i]->SetPackageNr(static_cast<unsigned short>(i));
    if (CPackageDialog* current = packageDialog(currentPackage_))
      if (current->GetListControl()) current->GetListControl()->UpdateUI();
    packageCount_ = reads::packageCount(design_.Get());
    ReadPackageOrder();
    for (CPackageDialog* page : pages_) page->RefreshLists();
    showPage(tabs_->currentIndex());
    // Taken from the tab that is selected after the deletion, and stored before the design is
    // told: a report of the same package then ends at the first check of OnCurrentPackageChanged.
    currentPackage_ = packageOfSelectedTab();
    VEYRA_CHECK(design_->SetCurrentPackage(currentPackage_, 1), design_.Get());
    RefreshAddDialog();
    RefreshAllColorwayItems();
  });
}

// Both arguments are tab positions, not package numbers. The selected tab may stand for another
// package after the move, so the current package is read from the tabs again and passed to the
// design.
void CColorInfoDialog::OnPackageSequenceChanged(unsigned short from, unsigned short to) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ReadPackageOrder();
    const QSignalBlocker quiet(tabs_);  // no user's selection
    tabs_->ChangeTabSequence(from, to);
    showPage(tabs_->currentIndex());
    currentPackage_ = packageOfSelectedTab();
    VEYRA_CHECK(design_->SetCurrentPackage(currentPackage_, 1), design_.Get());
    for (CPackageDialog* page : pages_)
      if (page) page->RefreshLists();
    RefreshAllColorwayItems();
  });
}

void CColorInfoDialog::OnCurrentPackageChanged(unsigned short package) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (package == currentPackage_) return;
    // After a click on a tab the selection already fits and only the state below is brought up to
    // date. A change that came from elsewhere has to move the tab and switch the page first.
    if (packageOfSelectedTab() != package) {
      const int position = tabOfPackage(package);
      if (position >= 0) {
        const QSignalBlocker quiet(tabs_);  // no user's selection
        tabs_->setCurrentIndex(position);
        showPage(position);
      }
    }
    currentPackage_ = package;
    RefreshAddDialog();
    UpdatePackageSelection();
  });
}

void CColorInfoDialog::OnPackageNameChanged() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // No package number comes with this call, so the name reread is that of the current package.
    tabs_->SetTabName(tabOfPackage(currentPackage_), reads::packageName(design_.Get(), currentPackage_));
    RefreshAddDialog();
  });
}

// The command holds no output-parameter or simulation panel yet: there is nobody to tell.
void CColorInfoDialog::UpdatePackageSelection() {
  CPackageDialog* page = packageDialog(currentPackage_);
  // -1 stands for no selected screen, also when the package has no page.
  short selected = page ? page->GetSelectedScreenNr() : -1;
  if (currentPackage_ == 0 && page && colorInfo_) {
    bool first = false, second = false;
    page->GetRowFlags(&first, &second);
    const unsigned short n = reads::screenCount(colorInfo_.Get(), 0);
    // In package 0 the two flags take the first and the last row out of the selection. With 4
    // screens and the second flag set, a selection of 3 becomes -1, while 2 is passed on
    // unchanged.
    if ((selected == 0 && first) || (second && selected >= int(n) - 1)) selected = -1;
  }
  command_.SetSelectedScreen(selected);
}

void CColorInfoDialog::RefreshCurrentPackage() {
  if (CPackageDialog* page = packageDialog(currentPackage_); page && oneBrushAvailable_ && oneBrushOn_)
    page->ReapplySelection();
}

// 0x680: the move is recorded; the tab moves once the design tells the new order.
void CColorInfoDialog::OnTabMoved(int from, int to) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Checked before the casts below, which would turn a position of -1 into 65535.
    if (from < 0 || to < 0 || from >= int(tabTable_.size()) || to >= int(tabTable_.size())) return;
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      r.RecordJob19(static_cast<unsigned short>(from), static_cast<unsigned short>(to));
    });
    runJob();
  });
}

void CColorInfoDialog::OnTabSelected() { OnPackageTabChanged(); }

void CColorInfoDialog::OnPackageTabChanged() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    // currentPackage_ is deliberately not touched: OnCurrentPackageChanged compares against it,
    // and with the new number already stored it would return before UpdatePackageSelection.
    VEYRA_CHECK(design_->SetCurrentPackage(packageOfSelectedTab(), 1), design_.Get());
    RefreshAddDialog();
  });
}

// 0x684: the package's picture and screens are shown or hidden in the design at once.
void CColorInfoDialog::OnTabToggle(int onOff, int position) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (onOff == 0 || !design_) return;
    // A position outside the tab table falls back to package 0.
    const unsigned short package =
        position >= 0 && position < int(tabTable_.size()) ? tabTable_[std::size_t(position)] : 0;
    CPackageDialog* page = packageDialog(package);
    // The candidates are the screen numbers of package 0, and the page picks those its own package
    // holds. Without a page the list stays empty.
    const unsigned short n = GetScreenCount(0);
    std::vector<unsigned short> screens;
    for (unsigned short i = 0; i < n; ++i)
      if (page && page->IsScreenInPackage(i)) screens.push_back(i);
    // 1 means on and 2 means off; any other value is handed through as a status unchanged, and the
    // tab then gets the hidden picture, since only the on status counts as shown.
    const auto status = onOff == 1 ? SelectStatus_On : onOff == 2 ? SelectStatus_Off : _ESelectStatus(onOff);
    TogglePictureAndScreensOfPackage(design_.Get(), package, status, status,
                                     static_cast<unsigned short>(screens.size()), screens.data(), true);
    OnPageToggled(package, status == SelectStatus_On);
  });
}

void CColorInfoDialog::OnTabProperties(int position) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ == 1 || position < 0 || position >= int(tabTable_.size())) return;
    if (CPackageDialog* page = packageDialog(tabTable_[std::size_t(position)])) page->ShowPackageProperties();
  });
}

// 0x6CF: the tab's picture tells whether anything of its package is shown (1 shown, 2 hidden);
// a window adding colour information shows no switch unless brush and eye follow each other.
void CColorInfoDialog::OnPageToggled(unsigned short package, bool on) {
  const int position = tabOfPackage(package);
  if (position < 0) return;
  const bool noSwitch = dialogMode_ == 1 && !(colorInfoMode_ & ColorInfoMode_SameBrushAndEyeState);
  tabs_->SetTabImage(position, noSwitch ? 0 : on ? 1 : 2);
}

namespace {

// Falls back to the cross cursor when the bitmap can't be loaded. The hot spot of the loaded
// picture is its top left corner.
QCursor pickCursor() {
  const QImage picture = plugin::loadModuleBitmap(kColorInfoModuleNr, 10046);
  return picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(QPixmap::fromImage(picture), 0, 0);
}

// The pick loop's rules over the application's events: keys and moves go nowhere, a left press
// in the list goes on, elsewhere in the window it is delivered and ends, outside it ends.
class PickFilter : public QObject {
 public:
  PickFilter(QWidget* window, QWidget* list, QEventLoop* loop) : window_(window), list_(list), loop_(loop) {}

 protected:
  // Installed on the application, so it sees the events of all its objects before they do.
  // Returning true swallows an event; the base class returns false and lets it through.
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) loop_->quit();
        return true;
      case QEvent::KeyRelease: return true;
      case QEvent::MouseMove:
        if (window_) window_->setCursor(pickCursor());
        return true;
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
          loop_->quit();
          return true;
        }
        // The watched object can be any widget or window, so the press is compared in global
        // coordinates, mapped into the window and the list.
        const QPoint p = m->globalPosition().toPoint();
        if (!window_ || !window_->rect().contains(window_->mapFromGlobal(p))) {
          loop_->quit();
          return true;
        }
        // quit only marks the loop to end, so this press still reaches its widget. A press inside
        // the list leaves the loop running, and the user can go on picking there.
        if (!list_ || !list_->rect().contains(list_->mapFromGlobal(p))) loop_->quit();
        return QObject::eventFilter(watched, e);
      }
      default: return QObject::eventFilter(watched, e);
    }
  }

 private:
  // Guarded pointers, because the window or the list can be deleted while the loop is still
  // running; they then read as null.
  QPointer<QWidget> window_;
  QPointer<QWidget> list_;
  QEventLoop* loop_;
};

}  // namespace

// Blocks in a nested event loop until PickFilter or the closing of the window ends it. The loop
// and the filter live on this stack frame, so pickLoop_ is valid only while exec runs.
void CColorInfoDialog::RunPickLoop() {
  QPointer<CColorInfoDialog> self(this);
  QEventLoop loop;
  PickFilter filter(this, list_, &loop);
  // Without these two connections the loop would go on after the window was closed or deleted.
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  qApp->installEventFilter(&filter);
  pickLoop_ = &loop;
  loop.exec();
  // Done before the check on self, since the application outlives the window and must not keep a
  // filter that is about to leave the stack.
  qApp->removeEventFilter(&filter);
  // The window may have been deleted during the loop; from here on members are used, so a null
  // guard has to end the method.
  if (!self) return;
  pickLoop_ = nullptr;
  unsetCursor();
  if (CPackageDialog* page = packageDialog(currentPackage_)) page->setPickFlag(false);
}

}  // namespace veyra::colorinfo
