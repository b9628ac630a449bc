#pragma once
// The file printers' settings dialog: page size and resolution from the print settings'
// lists, whether the page size is used, strip layout, compression, output folder and name,
// and the profile, which must suit the printer (Lab, or RGB and not an own printer profile)
// before anything is stored.
#include <QString>

#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veyra::print {

struct FilePrinterValues {
  bool specialPreview = false;
  bool lab = false;
  double widthMm = 210.0, heightMm = 297.0;
  double res = 300.0;
  bool usePaperSize = true;
  bool strip = true;
  bool compressed = false;
  QString fileName, folder, profile;
};

// Throws 4165 for a profile file that does not exist and 6123 for one that does not suit the
// printer; an empty path passes.
void checkFilePrinterProfile(const QString& path, bool lab);
// "x.tif" stays, any other name gets ".tif"; a folder ends in "/" (an empty one stays empty:
// "/" would be the root).
QString tifName(const QString& name);
QString folderName(const QString& folder);

class CFilePrinterDlg : public dialogs::CVeyraCenteredDialog {
 public:
  explicit CFilePrinterDlg(const FilePrinterValues& values, QWidget* parent = nullptr);
  const FilePrinterValues& values() const { return v_; }

  void onOk();
  void onPaperList();
  void onResolutionList();
  void onBrowseFolder();
  void onBrowseFile();
  void onBrowseProfile();

 private:
  void fillPapers(bool preselect);
  void fillResolutions(bool preselect);
  void applyUsePaperSize();

  FilePrinterValues v_;
  QComboBox* papers_;
  QComboBox* resolutions_;
  QPushButton* paperList_;
  QCheckBox* usePaperSize_;
  QRadioButton* strip_;
  QRadioButton* tiles_;
  QCheckBox* compressed_;
  QLineEdit* fileName_;
  QLineEdit* folder_;
  QLineEdit* profile_;
};

// Shows the dialog over values; true, with values replaced, when the user confirmed.
bool runFilePrinterDialog(FilePrinterValues* values);

}  // namespace veyra::print
