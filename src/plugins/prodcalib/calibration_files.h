#pragma once
// Calibrations in and out of files: exchange XML files through the calibration database, and
// the older generation's ".prc" text files, read here and stored through the window's save.
// Exports always write exchange XML.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "calibration_record.h"
#include "calibration_tree.h"
#include "measure/legacy_prc.h"

namespace veyra::prodcalib {

class CProdCalibDialog;

// The selection's answer split at "|" (the search starts at the second character; an empty
// rest after the last separator is no file).
QStringList splitFileList(const QString& joined);

enum class ImportKind { None, Xml, Legacy };
// By the last three characters of the first file: "xml"/"XML", "prc"/"PRC"; mixed case is none.
ImportKind importKindOf(const QString& file);

// What a ".prc" file gives the pages, with the values it lacks at their defaults.
CalibrationRecord recordOfLegacy(const legacy::PrcValues& v);

class CalibrationFiles {
 public:
  explicit CalibrationFiles(CProdCalibDialog* dialog) : dialog_(dialog) {}

  // The tree's Import (files chosen by the user) and Export / Export all (empty key).
  void Import();
  int Export(const CStringTriple& key);

  // The import of chosen files into the selected customer.
  void ImportFiles(const QStringList& files);
  // 0 done, -1 failed, 2 cancelled by the user.
  int ImportCalibrationXmlFile(const QString& file);
  // False when the file was refused (missing: warning, damaged: error naming it).
  bool ImportLegacyCalibrationFile(const QString& file, const QString& customer);

  // The name asked for when an imported calibration is kept beside the stored one; nothing
  // when the user cancels. Tests answer in its place.
  std::function<std::optional<QString>()> askName;

 private:
  int importXml(const QString& file);
  QString freeName(const QString& customer, QString name) const;

  CProdCalibDialog* dialog_;
};

}  // namespace veyra::prodcalib
