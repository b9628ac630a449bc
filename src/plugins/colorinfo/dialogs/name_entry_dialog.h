#pragma once
// The short name dialog (template 234): a name of at most 10 characters, asked for when a
// colorway name is taken while a colorway is imported or exported. Return or OK (11119) takes
// the text, which may be empty; the close box and Escape cancel.
#include <QString>

class QValidator;

#include "ui/dialogs/resizing_dialog.h"

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::colorinfo {

class CNameEntryDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 234;
  static constexpr int kMaxLength = 10;

  explicit CNameEntryDlg(QWidget* parent);

  // A proposed name longer than the limit is shown whole; nothing can be added to it then.
  void SetText(const QString& text);
  QString GetText() const { return text_; }
  // 0 after OK, -1 after Cancel.
  int result() const { return result_; }
  bool cancelled() const { return cancelled_; }
  widgets::CVeyraEdit* edit() const { return edit_; }

  void ok();

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  widgets::CVeyraEdit* edit_ = nullptr;
  QValidator* limit_ = nullptr;
  QString text_;
  int result_ = -1;
  bool cancelled_ = false;
};

}  // namespace veyra::colorinfo
