/*
 * Maps text numbers to the titles, labels and file filters shown by the printer dialogs.
 */
#include "kestrum_texts.h"

namespace veyra::print {

QString kestrumText(int id) {
  switch (id) {
    case 62509: return QStringLiteral("Choose the output folder");
    case 62607: return QStringLiteral("TIFF files (*.tif)|*.tif|All files (*)|*|");
    case 62608: return QStringLiteral("Output file name");
    // This filter separates its parts with line breaks, the one above with bars; they go to
    // different selection dialog calls, so the forms are not interchangeable.
    case 62609: return QStringLiteral("ICC profiles\n*.icm *.icc\nAll files\n*\n");
    case 62610: return QStringLiteral("Choose the ICC profile");
    case 62611: return QStringLiteral("Lab TIFF file printer");
    case 62612: return QStringLiteral("Name");
    case 62613: return QStringLiteral("Width (mm)");
    case 62614: return QStringLiteral("Height (mm)");
    case 62615: return QStringLiteral("Resolution (dpi)");
    case 21130: return QStringLiteral("File printer settings");
    case 211: return QStringLiteral("Paper sizes");
    case 2111: return QStringLiteral("Resolutions");
    case 212: return QStringLiteral("Paper size");
    case 21131: return QStringLiteral("Resolution");
    // An unknown number yields an empty text, not an error.
    default: return {};
  }
}

}  // namespace veyra::print
