#pragma once
// The colour-book choice: every colour book of the database under its shown name; OK (or a
// double click) gives the stored name of the one picked, Cancel an empty name. Run modal
// wherever the browser needs a book (another book for its window, a target for copies).
#include <QString>

#include "framework/interfaces/color_set.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QListWidget;
class QPushButton;

namespace veyra::swatchery {

class CColorBookOpenDialog : public dialogs::CVeyraCenteredDialog {
 public:
  CColorBookOpenDialog(IColorSet* colorSet, QWidget* parent);

  // Modal; the chosen stored name (empty after Cancel).
  QString run();
  QString chosenName() const { return chosen_; }

  QListWidget* list() const { return list_; }
  QPushButton* okButton() const { return ok_; }
  void accept() override;

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;

 private:
  void fill();

  ComPtr<IColorSet> colorSet_;
  QListWidget* list_;
  QPushButton* ok_ = nullptr;
  QString chosen_;
};

}  // namespace veyra::swatchery
