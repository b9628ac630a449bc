#pragma once
// The CMYK profile window (template 11148): the design's CMYK profile, its description and its
// file, and a browse button that picks another ".icc" or ".icm" file with the common file
// selection and reads the new description through the design's embedded profile. Modal; the
// owner records the chosen path after OK.
//
//   CSelectCMYKProfileDialog dialog(design, "/usr/share/color/icc/cmyk.icc", "Coated", page);
//   if (dialog.exec() && dialog.accepted()) record(dialog.chosenPath());
#include <QString>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QLabel;

namespace veyra::colorinfo {

// A profile path as the window shows it: the folder up to and including the last "/", the
// file name after it.
struct ProfilePath {
  QString folder, file;
};
ProfilePath SplitProfilePath(const QString& path);

class CSelectCMYKProfileDialog : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 11148;
  static constexpr int kDescription = 6132, kFileName = 6137, kBrowse = 6136;

  CSelectCMYKProfileDialog(IPattern* design, const QString& profilePath, const QString& profileName, QWidget* parent);

  bool accepted() const { return accepted_; }
  QString chosenPath() const { return profileFolder_ + profileFile_; }
  QString profileName() const { return profileName_; }
  // The browse button: the file selection from the current profile, else the data folder.
  void BrowseProfile();
  void accept() override;
  void reject() override;

 private:
  void fill();

  ComPtr<IPattern> design_;
  QString profileFolder_, profileFile_, profileName_;
  bool accepted_ = false;
  QLabel* description_ = nullptr;
  QLabel* file_ = nullptr;
};

}  // namespace veyra::colorinfo
