#include "ui/selection/selection_texts.h"

#include <QCoreApplication>
#include <utility>

namespace veyra::selection::text {
namespace {

QString tr(const char* s) { return QCoreApplication::translate("SelectionDlg", s); }

}  // namespace

QString of(int number) {
  switch (number) {
    case PackedDesignType: return tr("Packed designs (*.lyc)\n*.lyc\n");
    case OutputChoice1: return tr("Composite");
    case OutputChoice2: return tr("Separations");
    case OutputChoice3: return tr("Separations and composite");
    case FolderTitle: return tr("Choose a folder");
    case FolderOk: return tr("&Choose");
    case OpenTitle: return tr("Open");
    case SaveTitle: return tr("Save as");
    case PreviewTab: return tr("&Preview");
    case DetailsTab: return tr("&Details");
    case InfoTab: return tr("Inf&o");
    case NoOverview: return tr("No preview");
    case DesignType: return tr("Designs (*.ziz)\n*.ziz\n");
    case AllSupported: return tr("All supported files (*.*)");
    case UnknownKind: return tr("Unknown kind");
    case DesignTooLarge: return tr("The design is too large for this function.");
    case NoPicture: return tr("The design holds no picture.");
    case TooFewScreens: return tr("The design has too few screens for this function.");
    case ProfileTypes: return tr("ICC profiles (*.icc *.icm)|*.icc *.icm|All files (*)|*|");
    default: return QStringLiteral("[%1]").arg(number);
  }
}

QString kindText(int kind) {
  static const std::pair<int, const char*> kinds[] = {{1, "Separations"},
                                                      {2, "Design"},
                                                      {3, "Design and separations"},
                                                      {4, "Three-dimensional scene"},
                                                      {5, "True colour"},
                                                      {6, "XYZ colour"},
                                                      {7, "High colour"},
                                                      {8, "Defined colours"},
                                                      {9, "Indexed colour"},
                                                      {10, "Grey shades"},
                                                      {11, "Black and white"},
                                                      {12, "Lab colour"},
                                                      {13, "CMYK colour"}};
  for (const auto& [k, s] : kinds)
    if (k == kind) return tr(s);
  return of(UnknownKind);
}

}  // namespace veyra::selection::text
