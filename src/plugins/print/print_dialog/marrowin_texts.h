#pragma once
// The print dialog's own texts (tab names, labels, tool-bar names with their tips after a
// line break); numbered messages come from the text manager.
#include <QString>

namespace veyra::print {

enum DialogTextId {
  kDlgStandardPreview,   // 32771
  kDlgColouringPreview,  // 32775
  kDlgSettingsArea,      // 32776
  kDlgZoomIn,            // 32772
  kDlgZoomOut,           // 32774
  kDlgStart,             // 4036
  kDlgFetchColouring,    // 32779
  kDlgFetchTexts,        // 32780
  kDlgFetchTextureMap,   // 32782
  kDlgAreaTab,           // 4063
  kDlgHeaderTab,         // 4064
  kDlgBlocksTab,         // 4065
  kDlgCalibration,       // 4069
  kDlgColorways,         // 32777
  kDlgRemaining,         // 32788
  kDlgHeaderEditor,
  kDlgColorwaySelection,
  kDlgStartFitToPageOnly,  // %1: the fit-to-page mode's name
  kDlgChooseFitToPage,     // where the greyed Start's mode is chosen
  kDlgFitNeedsPaperSize,   // why fit to page is greyed for a file printer, and where to set it
  kDlgWrittenElsewhere,    // %1: the file a page went to when its own name was taken
  kDlgPrintAborted,
  kDlgHeldInStoppedQueue,  // %1: the queue, %2: its status with the reason
  kDlgTexMappingMissing,   // why 32782 is greyed
  // Why the other commands of the bar are greyed.
  kDlgColouringOpensFromMain,  // 32775
  kDlgOnlyInColouringMode,     // 32779, 32780
  kDlgOnlyWhenMaximised,       // 32772, 32774, the zoom box, 32776
  kDlgNoSettingsInColouring,   // 32776
  kDlgNoPrinter,               // 4036
};

QString DialogText(DialogTextId id);
// The name of a header cell kind (_ECustomHeaderTexts 0 to 9).
QString CellKindText(int kind);

}  // namespace veyra::print
