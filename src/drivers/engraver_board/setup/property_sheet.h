// The board's property sheet as veyra-board shows it in the device manager's place: the pages
// the co-installer added, as tabs, with OK, Cancel and Apply. Pages whose creation callback
// refuses are left out; at the end every page window is destroyed, then every page released.
#pragma once

#include <QDialog>
#include <vector>

#include "drivers/engraver_board/setup/coinstaller.h"

class QTabWidget;

namespace engraver_board::setup {

class PropertySheet : public QDialog {
 public:
  PropertySheet(const QString& title, std::vector<std::unique_ptr<PropertyPage>> pages);
  ~PropertySheet() override;

  void done(int result) override;
  int pageCount() const;

 private:
  void applyAll();
  // As large as the pages want, within the screen.
  void fitScreen();
  void finish();

  std::vector<std::unique_ptr<PropertyPage>> pages_;
  QTabWidget* tabs_;
  bool finished_ = false;
};

}  // namespace engraver_board::setup
