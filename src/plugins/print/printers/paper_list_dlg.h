#pragma once
// The file printers' two lists in the print settings, in one dialog: named paper sizes
// (paper mode) or resolutions. Every change is stored at once; the caller takes the selected
// entry whatever the dialog's result.
#include <QString>

#include "framework/interfaces/print_header_settings.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QPushButton;
class QTreeWidget;

namespace veyra::print {

// The text manager's warning: that resolution is listed already.
inline constexpr int kSameResolutionWarning = 87;

// "name", "name 1", "name 2", ...: the first that names no entry of the list.
QString uniquePaperName(IPrintHeaderSettings* print, const QString& name);

class CPaperListDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  CPaperListDlg(bool paperMode, QWidget* parent = nullptr);
  // The selected entry, -1 for none.
  int selection() const { return selection_; }

  void onNew();
  void onModify();
  void onRemove();

 private:
  void fill();
  void select(int row);
  void updateButtons();
  void cancel();
  // The edit dialog of one entry; false when cancelled.
  bool editPaper(QString* name, double* w, double* h);
  bool editResolution(double* value);
  int findPaper(const QString& name) const;
  int findResolution(double value) const;

  bool paperMode_;
  int selection_ = -1;
  ComPtr<IPrintHeaderSettings> print_;
  QTreeWidget* list_;
  QPushButton* new_;
  QPushButton* modify_;
  QPushButton* remove_;
  QPushButton* take_;
  QPushButton* cancel_;
};

}  // namespace veyra::print
