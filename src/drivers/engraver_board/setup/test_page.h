// The "Test" page: the service sheet. It opens the board twice (the window's handle and the
// axis worker's), shows the login until the service access code is typed, then the 13 pages.
#pragma once

#include <QDialog>
#include <QPointer>

#include "drivers/engraver_board/setup/coinstaller.h"
#include "drivers/engraver_board/setup/service_page.h"

class QTabWidget;

namespace engraver_board::setup {

class TestPage final : public PropertyPage {
 public:
  TestPage(uint32_t card, ServiceAccessCode code);
  ~TestPage() override;
  QString title() const override { return QStringLiteral("Test"); }
  bool create() override;
  QWidget* build(QWidget* parent) override;
  void release() override;

 private:
  // Empty when the code was taken, else why it was not.
  QString login(const QString& typed);
  // The page became visible: while the board is still loading its software, follow it.
  void shown();

  TestBlock block_;
  ServiceAccessCode code_;
  QPointer<QTabWidget> tabs_;
  QPointer<QWidget> loginPage_;
  QPointer<QDialog> progress_;
  std::vector<std::pair<QString, QWidget*>> pages_;  // in tab order
};

}  // namespace engraver_board::setup
