// What the Test sheet's pages share: the page block with its two board handles, the common
// controls ("Successful", "Syntax error", "Tries", "Current", "Okay"), numbers read as the "%i"
// conversion reads them, and the one-request pattern.
#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "drivers/engraver_board/oddrane.h"
#include "drivers/engraver_board/setup/access_code.h"

class QComboBox;
class QLabel;
class QGroupBox;

namespace engraver_board::setup {

struct TestBlock {
  uint32_t card = 0;
  VORN_HANDLE handle1 = VORN_INVALID_HANDLE;  // the window thread's
  VORN_HANDLE handle2 = VORN_INVALID_HANDLE;  // the axis worker's
};

// A number as "%i" reads it: leading blanks, a sign, decimal, 0x hexadecimal or 0 octal, up to
// the first character that does not belong; nothing when no digit is there or the value does
// not fit [minimum, maximum].
std::optional<int64_t> parseNumber(const QString& text, int64_t minimum, int64_t maximum);

// "Device Status Bits" or "Channel Status Bits": the numbered meanings, modal, owned by `owner`;
// `gap` shows "..." before bit 33.
void showStatusBits(QWidget* owner, const QString& title, const std::vector<std::pair<int, const char*>>& bits,
                    bool gap);

class ServicePage : public QWidget {
 public:
  ServicePage(TestBlock* block, int dialogId, QWidget* parent);

 protected:
  VORN_HANDLE handle() const { return block_->handle1; }
  TestBlock* block() const { return block_; }

  QGroupBox* group(const QString& title, int row, int column, int rowSpan = 1, int columnSpan = 1);
  // A labelled field in a group's grid at `row`, with its unit after it.
  QLineEdit* field(QGroupBox* group, int row, const QString& label, int id, const QString& text,
                   const QString& unit = QString());
  QPushButton* button(QGroupBox* group, int row, int column, const QString& text, int id, std::function<void()> action);
  QCheckBox* box(QGroupBox* group, int row, int column, const QString& text, int id, bool readOnly = false);
  QComboBox* list(QGroupBox* group, int row, const QString& label, int id, const QStringList& entries);
  // "Successful", "Syntax error", and with `repeats` "Tries", "Current" and "Okay", below the groups.
  void commonControls(bool repeats, const QString& tries = QStringLiteral("1"));

  void setSuccessful(bool ok);
  void setSyntaxError(bool error);
  // The one-request pattern: the buttons are disabled while `request` runs, which answers
  // the outcome; nothing is sent without a board. `request` runs off the window's thread: it
  // reads no widget (the caller reads them first).
  void oneRequest(std::initializer_list<QPushButton*> buttons, const std::function<bool()>& request);
  // Whether the last request succeeded; when it failed, the fields its answer fills are
  // emptied, so that no value of before stands there as the board's now.
  bool gotOrCleared(std::initializer_list<QLineEdit*> filled);
  int tries() const;
  void showTry(int current, int okay);

  QLineEdit* edit(int id) const;
  QCheckBox* check(int id) const;

  QGridLayout* grid_;
  QCheckBox* successful_ = nullptr;
  QCheckBox* syntaxError_ = nullptr;
  QLineEdit* tries_ = nullptr;
  QLineEdit* current_ = nullptr;
  QLineEdit* okay_ = nullptr;
  QLabel* failure_ = nullptr;  // what the last request's failure was, below the groups

 private:
  TestBlock* block_;
};

}  // namespace engraver_board::setup
