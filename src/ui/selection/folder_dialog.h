#pragma once
// The folder dialog: the file dialog listing folders only, without the name and type
// fields; OK gives the folder the dialog shows, not one highlighted in its list.
#include <QFileDialog>

namespace veyra::selection {

class CFolderDialog : public QFileDialog {
 public:
  // `folder` is the initial folder; an empty title shows the dialog's own.
  CFolderDialog(const QString& folder, const QString& title, QWidget* parent = nullptr);
  // The folder chosen with OK, else the initial one.
  const QString& folder() const { return folder_; }

 public:
  void accept() override;

 private:
  QString folder_;
};

}  // namespace veyra::selection
