/*
 * Turns text numbers and file kinds into the strings the user sees, translated in one shared
 * context. The English literals are both the fallback text and the key of the translation, so
 * rewording one detaches it from its existing translations. Neither lookup fails: an unlisted
 * number gives a bracketed placeholder and an unlisted kind gives a general text.
 */
#include "ui/selection/selection_texts.h"

#include <QCoreApplication>
#include <utility>

namespace veyra::selection::text {
namespace {

// Looks the text up anew on every call, so a translator installed later takes effect at the next
// request.
QString tr(const char* s) { return QCoreApplication::translate("SelectionDlg", s); }

}  // namespace

QString of(int number) {
  switch (number) {
    // Name, newline, pattern, newline: the newlines separate the parts and close the entry, so a
    // translation has to keep them and the pattern and may change the name alone.
    case PackedDesignType: return tr("Packed designs (*.lyc)\n*.lyc\n");
    case OutputChoice1: return tr("Composite");
    case OutputChoice2: return tr("Separations");
    case OutputChoice3: return tr("Separations and composite");
    case FolderTitle: return tr("Choose a folder");
    // The ampersand marks the access key and is not shown as a character; a translation may move
    // it to another letter.
    case FolderOk: return tr("&Choose");
    case OpenTitle: return tr("Open");
    case SaveTitle: return tr("Save as");
    case PreviewTab: return tr("&Preview");
    case DetailsTab: return tr("&Details");
    case InfoTab: return tr("Inf&o");
    case NoOverview: return tr("No preview");
    case DesignType: return tr("Designs (*.ziz)\n*.ziz\n");
    // A name alone, without the newline-separated pattern that the design types carry.
    case AllSupported: return tr("All supported files (*.*)");
    case UnknownKind: return tr("Unknown kind");
    case DesignTooLarge: return tr("The design is too large for this function.");
    case NoPicture: return tr("The design holds no picture.");
    case TooFewScreens: return tr("The design has too few screens for this function.");
    // This list is separated by bars instead of newlines, with two patterns parted by a space in
    // the first entry and a closing bar at the end. The two forms are not interchangeable.
    case ProfileTypes: return tr("ICC profiles (*.icc *.icm)|*.icc *.icm|All files (*)|*|");
    case ImportCalibTitle: return tr("Production calibration of the file");
    case CalibrationSelectTitle: return tr("Choose a production calibration");
    case WithoutCalibration: return tr("&Without calibration");
    case UseForAll: return tr("&Use for all files");
    case CustomerLabel: return tr("Customer:");
    case CalibrationLabel: return tr("Calibration:");
    case RasterListTitle: return tr("Raster list");
    case MachineNameTitle: return tr("Foreign machine");
    case MachinePickTitle: return tr("Delete a foreign machine");
    case RasterImportTitle: return tr("Import a raster list");
    case RasterExportTitle: return tr("Export the raster list");
    case XmlFileType: return tr("Raster lists (*.xml)\n*.xml\n");
    case RasterAddTitle: return tr("New raster");
    case RasterModifyTitle: return tr("Change the raster");
    case RasterAdd: return tr("&Add...");
    case RasterModify: return tr("&Change...");
    case RasterDelete: return tr("&Delete");
    case RasterImport: return tr("&Import...");
    case RasterExport: return tr("&Export...");
    case MachineAdd: return tr("Add &machine...");
    case MachineDelete: return tr("Delete m&achine...");
    case LabelMachine: return tr("Machine:");
    case LabelMesh: return tr("Screen mesh:");
    case LabelMode: return tr("Raster mode:");
    case LabelCorrection: return tr("Raster correction:");
    case LabelLines: return tr("Lines per cm:");
    case LabelAngle: return tr("Angle:");
    case LabelResX: return tr("Resolution X:");
    case LabelResY: return tr("Resolution Y:");
    case LabelFormFactor: return tr("Form factor:");
    // Also reached by a number added to the enum without a case here. The number stays visible, so
    // of(5) gives "[5]", and it is not translated.
    default: return QStringLiteral("[%1]").arg(number);
  }
}

QString kindText(int kind) {
  // The table is built once and holds the untranslated literals; translation waits until a match
  // is found, so the table does not freeze the language of the first call.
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
  // A plain search over kinds 1 to 13: 13 gives the CMYK text, while 0 or 14 runs through the loop
  // to the general text below.
  for (const auto& [k, s] : kinds)
    if (k == kind) return tr(s);
  return of(UnknownKind);
}

}  // namespace veyra::selection::text
