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
};

// The text of a number; the kind texts are looked up by kind (see kindText).
QString of(int number);
// The kind of a file: a design kind or an import filter's colour mode.
QString kindText(int kind);

}  // namespace veyra::selection::text
