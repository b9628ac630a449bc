// The output pages "MBU" and "EPU": output runs of test data pass by pass, and the creator of
// test data files.
#pragma once

#include <QDialog>

#include "drivers/engraver_board/setup/service_page.h"

class QComboBox;

namespace engraver_board::setup {

class OutputPage final : public ServicePage {
 public:
  OutputPage(TestBlock* block, bool epu, QWidget* parent);

  // The largest output memory a run allocates, in words: a quarter of the machine's memory,
  // at most 1 GiB.
  static uint64_t memoryBudgetWords();

 private:
  void run();
  uint32_t value(int id) const;  // a field the page does not have counts as 0
  bool epu_;
  QPushButton* write_;
};

// "Outputfile creator": writes one test data file for an AMU mode and a height.
class CreatorDialog final : public QDialog {
 public:
  CreatorDialog(QString* path, QWidget* owner);

 private:
  void create();
  QString* path_;
  QComboBox* mode_;
  QLineEdit* file_;
  QLineEdit* height_;
  QPushButton *create_, *load_;
};

// The open-file dialog of the data, ramp and check files.
QString pickCsvFile(QWidget* owner, const QString& current);

}  // namespace engraver_board::setup
