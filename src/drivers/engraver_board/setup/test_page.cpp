/*
 * Runs a tabbed service sheet for one board card and owns its two driver handles. create() finds
 * and opens the card, and build() makes the login tab plus the control pages, which all get the
 * address of the same block. login() swaps the login tab for those pages once the code is
 * accepted. Whenever the page becomes visible, shown() asks over handle 1 how far a download is
 * and opens a progress window if it is unfinished. release() closes both handles and also runs
 * from the destructor.
 */
#include "drivers/engraver_board/setup/test_page.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/control_pages.h"
#include "drivers/engraver_board/setup/hardware_pages.h"
#include "drivers/engraver_board/setup/motion_pages.h"
#include "drivers/engraver_board/setup/output_pages.h"
#include "drivers/engraver_board/setup/progress_window.h"
#include "drivers/engraver_board/setup/ucb_page.h"

namespace engraver_board::setup {

TestPage::TestPage(uint32_t card, ServiceAccessCode code) : code_(std::move(code)) { block_.card = card; }

TestPage::~TestPage() {
  delete progress_.data();
  // The QPointer is already null after the delete above, so the delete inside release() does
  // nothing here.
  release();
}

bool TestPage::create() {
  // A repeated call keeps the handles already open instead of opening new ones over them.
  if (block_.handle1 != VORN_INVALID_HANDLE) return true;
  BoardElement element;
  uint32_t status = 0;
  switch (findCard(block_.card, &element, &status)) {
    case CardProblem::NoList: showError(QStringLiteral("Error: SetupDiGetClassDevs() returned with error")); break;
    case CardProblem::NoElement:
      showError(QStringLiteral("Error: SetupDiEnumDeviceInterfaces() returned with error"));
      break;
    case CardProblem::NotUsable:
      showError(QStringLiteral("Error: SetupDiGetDeviceInterfaceDetail() returned with error"));
      break;
    case CardProblem::None:
      block_.handle1 = VORNDRV_Open(block_.card);
      block_.handle2 = VORNDRV_Open(block_.card);
      break;
  }
  if (block_.handle1 != VORN_INVALID_HANDLE) return true;
  // A failed lookup shows two messages, its own from the switch and then this one; an open that
  // fails shows just this one.
  showError(QStringLiteral("Error: Cannot connect to device"));
  return false;
}

namespace {

// Calls `shown` each time the watched page becomes visible.
class ShowWatch final : public QObject {
 public:
  // The page is the parent and deletes the watch, which is why build() keeps no pointer to it.
  ShowWatch(QWidget* page, std::function<void()> shown) : QObject(page), shown_(std::move(shown)) {
    page->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) shown_();
    // False passes the event on, so the page still handles its own show.
    return false;
  }

 private:
  std::function<void()> shown_;
};

}  // namespace

void TestPage::shown() {
  if (progress_) return;
  _HardwareStatus status{};
  // Preset to the finished value, so a field the driver leaves unwritten opens no window; 999
  // would open one.
  status.downloadProgress = 1000;
  if (!VORNDRV_GetHardwareStatus(block_.handle1, &status) || status.downloadProgress >= 1000) return;
  auto* window = new ProgressWindow(&block_);
  progress_ = window;
  window->show();
}

QWidget* TestPage::build(QWidget* parent) {
  auto* page = new QWidget(parent);
  new ShowWatch(page, [this] { shown(); });
  page->setObjectName(QStringLiteral("114"));
  auto* tabs = new QTabWidget(page);
  tabs->setObjectName(QStringLiteral("248"));
  tabs->setTabPosition(QTabWidget::East);
  tabs_ = tabs;
  (new QVBoxLayout(page))->addWidget(tabs);
  loginPage_ = new LoginPage(
      &block_, [this](const QString& typed) { return login(typed); },
      code_.configured() ? QString() : ServiceAccessCode::notConfiguredText(), tabs);
  TestBlock* b = &block_;
  pages_ = {
      {QStringLiteral("General"), new GeneralPage(b, tabs)},
      {QStringLiteral("Basic"), new BasicPage(b, tabs)},
      {QStringLiteral("IO"), new IOPage(b, tabs)},
      {QStringLiteral("OutputStatus"), new OutputStatusPage(b, tabs)},
      {QStringLiteral("IOD"), new IODPage(b, tabs)},
      {QStringLiteral("AMU"), new AMUPage(b, tabs)},
      {QStringLiteral("MBU"), new OutputPage(b, false, tabs)},
      {QStringLiteral("Simmer"), new SimmerPage(b, tabs)},
      {QStringLiteral("EPU"), new OutputPage(b, true, tabs)},
      {QStringLiteral("Axis"), new AxisPage(b, tabs)},
      {QStringLiteral("Drum"), new DrumPage(b, tabs)},
      {QStringLiteral("Channel control"), new ChannelPage(b, tabs)},
      {QStringLiteral("UCB"), new UCBPage(b, tabs)},
  };
  // Qt shows child widgets along with their parent, so without this the pages would appear before
  // the login although they are no tabs yet.
  for (auto& [title, child] : pages_) child->hide();
  tabs->addTab(loginPage_, QStringLiteral("Login"));
  tabs->setCurrentIndex(0);
  return page;
}

QString TestPage::login(const QString& typed) {
  if (!tabs_) return QString();
  if (!code_.configured()) return ServiceAccessCode::notConfiguredText();
  if (!code_.accepts(typed)) return ServiceAccessCode::refusedText();
  // removeTab() does not delete the page, which matters because this call comes through the login
  // page's own callback.
  tabs_->removeTab(0);
  loginPage_->hide();
  for (auto& [title, child] : pages_) tabs_->addTab(child, title);
  tabs_->setCurrentIndex(tabs_->count() - 1);
  tabs_->setCurrentIndex(0);
  tabs_->tabBar()->setFocus();
  return QString();
}

void TestPage::release() {
  delete progress_.data();  // it reads the board on handle 1
  // Resetting each handle makes a second release() harmless and lets create() open the card again.
  for (VORN_HANDLE* h : {&block_.handle1, &block_.handle2}) {
    if (*h != VORN_INVALID_HANDLE) VORNDRV_Close(*h);
    *h = VORN_INVALID_HANDLE;
  }
}

}  // namespace engraver_board::setup
