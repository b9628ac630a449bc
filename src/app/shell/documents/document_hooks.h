#pragma once
// What a design document asks of the user and of the import road. The standard hooks show
// the new-file dialog and the common selection dialog (SelectionDlg), and import through the
// module manager's filters; tests put their own in.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/shell/documents/file_new_dlg.h"
#include "app/shell/documents/import_road.h"  // CalibrationAsker

struct IPattern;

namespace veyra::app {

// The files of File Open.
struct OpenChoice {
  bool ok = false;  // the user confirmed
  QString names;    // the chosen files, joined with "|"
  unsigned int count = 0;
  bool combine = false;
};

QStringList splitChosenNames(const QString& names);

// The application's import parameter record: File Open's selection dialog fills it, the
// imports of that open take its two flag bytes (rotate, invert), and File Open empties it
// after its last file (ResetImportParameters: texts null, numbers and flags 0).
_structImportParameters& applicationImportParameters();
void ResetImportParameters();

// The selection component's import calibration dialog; without a calibration database the
// file is read without a calibration. Throws when the dialog fails.
CalibrationChoice askImportCalibration();

struct DocumentHooks {
  // The values of a new design; none when the user cancelled.
  std::function<std::optional<NewFileValues>()> newFile;
  // A file name to save under, starting from proposal; empty when cancelled.
  std::function<QString(const QString& proposal)> saveName;
  // A design or image to open; empty when cancelled.
  std::function<QString()> openName;
  // The files of File Open (taken before openName when set).
  std::function<OpenChoice()> openNames;
  // Reads source into the design, named and set to write into its file: makes the design
  // (NewFile) and fills it. Throws on failure.
  std::function<void(IPattern* design, const QString& source)> import;
  // The production calibration of a file of a combined open that needs one.
  CalibrationAsker calibration;
  // The document shows the design file path now (opened or saved under it): the recent-file
  // list takes it.
  std::function<void(const QString& path)> pathTaken;

  static DocumentHooks standard();
};

}  // namespace veyra::app
