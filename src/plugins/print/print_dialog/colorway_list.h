#pragma once
// The colorway list (each colorway of the design with its 60 x 60 thumbnail, its name and a
// check mark when chosen) and the modal selection dialog around it; OK only with at least
// one colorway chosen.
#include <QListWidget>

#include <vector>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QPushButton;

namespace veyra::print {

class CColorwayListBox : public QListWidget {
 public:
  explicit CColorwayListBox(QWidget* parent = nullptr);
  void Fill(IPattern* design);
  void SetSelection(const std::vector<int>& colorways);
  std::vector<int> GetSelection() const;
  int SelectionCount() const { return int(GetSelection().size()); }

 private:
  ComPtr<IPattern> design_;
};

class CColorwaySelectionDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  CColorwaySelectionDlg(IPattern* design, const std::vector<int>& chosen, QWidget* parent);
  std::vector<int> chosen() const { return list_->GetSelection(); }
  CColorwayListBox* list() const { return list_; }

 private:
  CColorwayListBox* list_;
  QPushButton* ok_;
};

}  // namespace veyra::print
