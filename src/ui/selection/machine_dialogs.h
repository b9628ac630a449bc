#pragma once
// The two small dialogs of the raster list's foreign machines: a name typed (at most 25
// characters) and a name chosen from the known ones. state() is 0 after OK, -1 otherwise.
#include <QString>
#include <QStringList>

#include "ui/dialogs/resizing_dialog.h"

class QComboBox;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::selection {

class CMachineNameDlg : public dialogs::CVeyraCenteredDialog {
 public:
  CMachineNameDlg(const QString& text, QWidget* parent);
  QString name() const { return name_; }
  int state() const { return state_; }
  widgets::CVeyraEdit* edit() const { return edit_; }
  void accept() override;
  void reject() override;

 private:
  widgets::CVeyraEdit* edit_;
  QString name_;
  int state_ = -1;
};

class CMachinePickDlg : public dialogs::CVeyraCenteredDialog {
 public:
  CMachinePickDlg(const QStringList& names, QWidget* parent);
  QString name() const { return name_; }
  int state() const { return state_; }
  QComboBox* combo() const { return combo_; }
  void accept() override;

 private:
  QComboBox* combo_;
  QString name_;
  int state_ = -1;
};

}  // namespace veyra::selection
