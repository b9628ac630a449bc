#pragma once
// The directory page: the working folders and files (data, information-management database,
// designs, version 3.00 files, temporary and clipboard files, the log), imports into the
// design folder, the archive server, and the network share of the database folder. It throws
// its failures on to the sheet.
#include <QList>

#include "setup_page.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
struct IGeneralSettings;

namespace veyra::setup {

// The share of the database folder: "net usershare add InfoMgtDir <folder> …", the folder
// one argument; the information message of the outcome (63 shared, 64 no permission, 65 a
// share of that name exists, 66 no such folder), 0 for another failure (logged).
int shareFolder(const QString& folder);
// Whether the share command is there (samba's net).
bool canShare();

class CDirectorySetupDialog : public CSetupPage {
 public:
  explicit CDirectorySetupDialog(QWidget* parent = nullptr);
  void Reset() override;
  void Apply() override;
  void Cancel() override;
  int helpContext() const override { return 1710; }

  QLineEdit* field(int id) const;
  // What the folder buttons do with a folder chosen for the edit: it ends in "/".
  static QString asFolder(const QString& chosen);
  // The log chooser's start: the log file's text up to its last "/", empty without one.
  static QString logStartFolder(const QString& logFile);
  void chooseFolder(QLineEdit* edit);
  void chooseLogFile();
  void share();

 private:
  void show(bool defaults);
  static void setPatternDir(IGeneralSettings* s, const QString& folder);

  QList<QLineEdit*> fields_;
  QCheckBox *importSwitch_ = nullptr, *archiveSwitch_ = nullptr;
  QLineEdit* archiveServer_ = nullptr;
  QPushButton* shareButton_ = nullptr;
};

}  // namespace veyra::setup
