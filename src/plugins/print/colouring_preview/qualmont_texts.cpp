/*
 * Maps a text number to its English wording through one switch. It keeps no state, so callers may
 * ask in any order and as often as they like. Most entries are complete labels, but the object
 * captions still need a number appended and the layout notice still needs a design name put in,
 * and both are left to the caller.
 */
#include "qualmont_texts.h"

namespace veyra::print::colouring_preview {

// QStringLiteral lays the characters out at compile time, so a call copies no text. Two constants
// with the same number would be a duplicate case and fail to compile, but a constant without a
// case compiles and gives an empty text.
QString QualmontText(int id) {
  switch (id) {
    case kTextBlocksOffMessage:
      return QStringLiteral("The colour blocks do not fit into the object; they are switched off.");
    case kTextBlocksOffCaption: return QStringLiteral("Colour blocks");
    // The captions run into the object's number: "Colouring 1".
    case kTextColouringCaption: return QStringLiteral("Colouring ");
    // The space at the end is part of the caption: with object 2 it gives "Texture map 2", and
    // without it "Texture map2".
    case kTextTexMapCaption: return QStringLiteral("Texture map ");
    case kTextTextCaption: return QStringLiteral("Text ");
    case kTextNoScene: return QStringLiteral("No texture-map scene");
    case kTextNoCurrentObject: return QStringLiteral("No object chosen");
    case kTextModeFit: return QStringLiteral("Fit");
    case kTextModeActual: return QStringLiteral("Actual size");
    case kTextModePercentage: return QStringLiteral("Percentage");
    case kTextModeJob: return QStringLiteral("Job size");
    case kTextApplyAtOnce: return QStringLiteral("Apply at once");
    case kTextColourBlocks: return QStringLiteral("Colour blocks");
    case kTextFillRepeats: return QStringLiteral("Fill with repeats");
    case kTextBothSides: return QStringLiteral("On both sides");
    case kTextSourceWidth: return QStringLiteral("Width");
    case kTextSourceHeight: return QStringLiteral("Height");
    // The same word as kTextModePercentage under a number of its own, so rewording one leaves the
    // other as it was.
    case kTextPercentage: return QStringLiteral("Percentage");
    case kTextSourceX: return QStringLiteral("Start X");
    case kTextSourceY: return QStringLiteral("Start Y");
    case kTextApply: return QStringLiteral("Apply");
    case kTextChangeColouringDesign: return QStringLiteral("Change the colouring's design...");
    // %1 is returned as it stands, for QString::arg to fill. The quoted command repeats the text
    // of kTextChangeColouringDesign, so the two have to be changed together.
    case kTextLayoutKeepsNoDesigns:
      return QStringLiteral(
          "A layout keeps no designs: its colourings show the current design, %1. Choose another design for a "
          "colouring with \"Change the colouring's design...\".");
    case kTextChangeTexMapDesign: return QStringLiteral("Change the texture map's design...");
    case kTextTexMappingMissing:
      return QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
    case kTextProgress: return QStringLiteral("Drawing the page");
    // Names the key because the progress window takes this title only when it can be cancelled;
    // otherwise it takes kTextProgress.
    case kTextProgressCancellable: return QStringLiteral("Printing the page (Esc stops)");
    case kTextTipDelete: return QStringLiteral("Delete the object");
    case kTextTipInsertColouring: return QStringLiteral("Insert a colouring");
    case kTextTipInsertText: return QStringLiteral("Insert a text");
    case kTextTipInsertTexMap: return QStringLiteral("Insert a texture map");
    case kTextTipAlignLeft: return QStringLiteral("Align the left edges");
    case kTextTipAlignRight: return QStringLiteral("Align the right edges");
    case kTextTipAlignTop: return QStringLiteral("Align the top edges");
    case kTextTipAlignBottom: return QStringLiteral("Align the bottom edges");
    case kTextTipSameSize: return QStringLiteral("Make the same size");
    case kTextTitleProperties: return QStringLiteral("Properties");
    case kTextTipDistributeH: return QStringLiteral("Distribute horizontally");
    case kTextTipDistributeV: return QStringLiteral("Distribute vertically");
    case kTextTipLoadLayout: return QStringLiteral("Load a layout");
    case kTextTipSaveLayout: return QStringLiteral("Save the layout");
    case kTextFirstTitle: return QStringLiteral("Text Properties");
    case kTextObjects: return QStringLiteral("Objects");
    case kTextContent: return QStringLiteral("Content");
    case kTextLeft: return QStringLiteral("X (mm)");
    case kTextTop: return QStringLiteral("Y (mm)");
    case kTextHeight: return QStringLiteral("Height (mm)");
    case kTextWidth: return QStringLiteral("Width (mm)");
    case kTextAntialias: return QStringLiteral("Antialiased");
    case kTextFont: return QStringLiteral("Font...");
    case kTextColour: return QStringLiteral("Colour...");
    case kTextSceneFirst: return QStringLiteral("Scene");
    case kTextSceneSecond: return QStringLiteral("View");
    // An unknown number gives a null QString, for which isEmpty() is true; nothing is logged or
    // thrown.
    default: return {};
  }
}

}  // namespace veyra::print::colouring_preview
