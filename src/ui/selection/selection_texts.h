#pragma once
// The dialogs' own texts, by the numbers their callers and tests know them by.
#include <QString>

namespace veyra::selection::text {

enum : int {
  PackedDesignType = 6,  // the file type after the import filters' ones
  OutputChoice1 = 327,
  OutputChoice2 = 328,
  OutputChoice3 = 329,
  FolderTitle = 62509,
  FolderOk = 62513,
  OpenTitle = 62507,
  SaveTitle = 62508,
  PreviewTab = 62510,
  DetailsTab = 62511,
  InfoTab = 62512,
  NoOverview = 62514,
  DesignType = 62515,
  AllSupported = 62516,
  UnknownKind = 62506,
  DesignTooLarge = 62579,
  NoPicture = 62580,
  TooFewScreens = 62581,
  ProfileTypes = 62605,
  // The calibration dialogs: their templates' titles and their controls' labels.
  ImportCalibTitle = 17032,
  CalibrationSelectTitle = 17036,
  WithoutCalibration = 21161,
  UseForAll = 21174,
  CustomerLabel = 21176,
  CalibrationLabel = 21177,
  // The raster list dialogs: templates' titles, the files of the exchange, the ids of ours.
  RasterListTitle = 206,
  MachineNameTitle = 17026,
  MachinePickTitle = 21129,
  RasterImportTitle = 62529,
  RasterExportTitle = 62530,
  XmlFileType = 62583,
  RasterAddTitle = 62601,
  RasterModifyTitle = 62602,
  RasterAdd = 62700,
  RasterModify = 62701,
  RasterDelete = 62702,
  RasterImport = 62703,
  RasterExport = 62704,
  MachineAdd = 62705,
  MachineDelete = 62706,
  LabelMachine = 62707,
  LabelMesh = 62708,
  LabelMode = 62709,
  LabelCorrection = 62710,
  LabelLines = 62711,
  LabelAngle = 62712,
  LabelResX = 62713,
  LabelResY = 62714,
  LabelFormFactor = 62715,
};

// The text of a number; the kind texts are looked up by kind (see kindText).
QString of(int number);
// The kind of a file: a design kind or an import filter's colour mode.
QString kindText(int kind);

}  // namespace veyra::selection::text
