#pragma once
// The browser's find dialog: a colour name to look for, with the texts searched before (most
// recent first) and an exact-match option. The browser keeps one for its life, so its last
// text and option serve the find-again key.
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace veyra::swatchery {

class CColorBookFindDialog : public QDialog {
 public:
  // find: the browser's search (text, exact) answering the index found or -1.
  CColorBookFindDialog(std::function<long(const QString&, bool)> find, QWidget* parent);

  int run();  // modal; the history and the option stay for the next run
  QString lastText() const { return history_.isEmpty() ? QString() : history_.front(); }
  bool exact() const { return exact_; }
  const QStringList& history() const { return history_; }
  bool found() const { return found_; }

  QComboBox* textBox() const { return text_; }
  QCheckBox* exactBox() const { return exactBox_; }
  QPushButton* findNextButton() const { return findNext_; }
  QPushButton* okButton() const { return ok_; }

  // Find next: the option taken over, the text put first in the history, the browser asked.
  void findNext();
  // OK: find, and close only when found.
  void accept() override;

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;
  // F3 anywhere, and Up or Down in the closed text box, before the dialog's own handling.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool handleKey(QKeyEvent* e);
  void takeIntoHistory(const QString& text);
  void enableFind();

  std::function<long(const QString&, bool)> find_;
  QStringList history_;
  bool exact_ = false;
  bool found_ = false;
  QComboBox* text_;
  QCheckBox* exactBox_;
  QPushButton* findNext_;
  QPushButton* ok_;
};

}  // namespace veyra::swatchery
