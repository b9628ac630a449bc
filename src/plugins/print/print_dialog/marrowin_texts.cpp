/*
 * Holds the print dialog's fixed texts in two lookups, one by DialogTextId and one by the number
 * of a header cell kind. Both keep no state between calls and answer an unknown value with an
 * empty string instead of failing.
 */
#include "marrowin_texts.h"

#include <array>

namespace veyra::print {

// A tool-bar text holds the button's name and its tip around the line break: kDlgZoomIn gives "+"
// and "Zoom in". Texts with %1 or %2 come back with the markers still in them, for the caller to
// fill in.
QString DialogText(DialogTextId id) {
  switch (id) {
    case kDlgStandardPreview: return QStringLiteral("Preview\nMaximised print preview");
    case kDlgColouringPreview: return QStringLiteral("Colouring\nColouring preview");
    case kDlgSettingsArea: return QStringLiteral("Settings\nShow or hide the settings");
    case kDlgZoomIn: return QStringLiteral("+\nZoom in");
    case kDlgZoomOut: return QStringLiteral("-\nZoom out");
    case kDlgStart: return QStringLiteral("Start\nPrint with these settings");
    case kDlgFetchColouring: return QStringLiteral("Picture\nFetch the colouring picture");
    case kDlgFetchTexts: return QStringLiteral("Texts\nFetch the texts");
    case kDlgFetchTextureMap: return QStringLiteral("Texture\nFetch the texture map");
    case kDlgTexMappingMissing:
      return QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
    case kDlgColouringOpensFromMain:
      return QStringLiteral(
          "Greyed: the colouring mode is chosen as the dialog opens, with the main window's \"Print preview\".");
    case kDlgOnlyInColouringMode: return QStringLiteral("Greyed: only the colouring mode places objects on the page.");
    case kDlgOnlyWhenMaximised: return QStringLiteral("Greyed: only the maximised preview (\"Preview\") has it.");
    case kDlgNoSettingsInColouring: return QStringLiteral("Greyed: the colouring mode has no settings to show.");
    case kDlgNoPrinter: return QStringLiteral("Greyed: no printer is set up.");
    case kDlgAreaTab: return QStringLiteral("Print area");
    case kDlgHeaderTab: return QStringLiteral("Header");
    case kDlgBlocksTab: return QStringLiteral("Colour blocks");
    case kDlgCalibration: return QStringLiteral("Calibration");
    case kDlgColorways: return QStringLiteral("Colorways to print");
    case kDlgRemaining: return QStringLiteral("Printing, time left:");
    case kDlgHeaderEditor: return QStringLiteral("Customize header");
    case kDlgColorwaySelection: return QStringLiteral("Colorways");
    case kDlgPrintAborted: return QStringLiteral("Printing aborted");
    case kDlgHeldInStoppedQueue:
      return QStringLiteral("The printer \"%1\" stopped (%2): the print waits in its queue until it is started again");
    case kDlgStartFitToPageOnly: return QStringLiteral("Start prints in the \"%1\" mode only");
    case kDlgChooseFitToPage: return QStringLiteral("Choose it in the mode list.");
    case kDlgFitNeedsPaperSize:
      return QStringLiteral("\"%1\" needs a paper size: check \"Use paper size\" in the printer's \"Properties...\".");
    case kDlgWrittenElsewhere: return QStringLiteral("Printed to %1 (the file's own name was taken)");
  }
  // Without a default case a compiler can warn about an enumerator that has no text. A number
  // outside the enum ends here.
  return {};
}

QString CellKindText(int kind) {
  // The position in the table is the kind, so the order must stay: CPreviewCtrl::headerTexts()
  // lays out its texts by the same numbers, for example 2 for the file path and 7 for the date.
  static const std::array<const char*, 10> names = {
      "(none)", "Page",    "File path", "File name",         "Sequence",
      "Title",  "Comment", "Date",      "User and computer", "Calibration"};
  // The negative test has to precede the conversion to std::size_t, where -1 would become a huge
  // index. 9 still finds "Calibration"; 10 gives an empty string.
  if (kind < 0 || kind >= int(names.size())) return {};
  return QString::fromLatin1(names[std::size_t(kind)]);
}

}  // namespace veyra::print
