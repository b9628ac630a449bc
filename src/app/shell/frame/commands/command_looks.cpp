// Texts, keys and button images of the fixed commands; their status texts and tooltips come
// from the message tables.
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "command_icons.h"
#include "command_table.h"

namespace veyra::shell {
namespace {

// A row gives a command its name and shortcut; its image comes from the icon table by the same id.
// With neither key field set, as for closing a file, the command has no shortcut, because the
// unknown standard key has no bindings.
struct Look {
  int id;
  const char* text;
  QKeySequence::StandardKey key = QKeySequence::UnknownKey;
  // A text here wins over the standard key. Several shortcuts may stand in one text: "Ctrl+Z;
  // Alt+Backspace" becomes two, and both start the command.
  const char* keys = "";  // in place of a standard key: portable key texts, separated by "; "
};

// The order of the rows has no effect as long as an id stands here once; the first match is used.
// A row also decides where the name comes from: with it the text below is taken, without it the
// tooltip in the message tables. The '&' marks the access key in a menu.
constexpr std::array kLooks = {
    Look{cmd::FileNew, "&New", QKeySequence::New},
    Look{cmd::FileOpen, "&Open...", QKeySequence::Open},
    Look{cmd::FileClose, "&Close"},
    Look{cmd::FileSave, "&Save", QKeySequence::Save},
    Look{cmd::FileSaveAs, "Save &As..."},
    Look{cmd::FileSaveAs3_00, "Save as version &3.00..."},
    Look{cmd::FilePrint, "&Print..."},
    Look{cmd::AppAbout, "&About"},
    Look{cmd::About, "&About"},
    Look{cmd::CheckForUpdate, "Check for &update..."},
    Look{cmd::AppExit, "E&xit"},
    // The recent-file entries: the document template names them after their files.
    Look{cmd::RecentFile1, "Recent File"},
    Look{cmd::RecentFile1 + 1, "Recent File"},
    Look{cmd::RecentFile1 + 2, "Recent File"},
    Look{cmd::RecentFile1 + 3, "Recent File"},
    Look{cmd::RecentFile1 + 4, "Recent File"},
    Look{cmd::RecentFile1 + 5, "Recent File"},
    Look{cmd::RecentFile1 + 6, "Recent File"},
    Look{cmd::RecentFileLast, "Recent File"},
    // The keys of the program's accelerator table, whatever the desktop's own are.
    Look{cmd::EditUndo, "&Undo", QKeySequence::UnknownKey, "Ctrl+Z; Alt+Backspace"},
    Look{cmd::EditRedo, "&Redo", QKeySequence::UnknownKey, "Ctrl+Y; Ctrl+Shift+Z"},
    Look{cmd::EditCut, "Cu&t"},
    Look{cmd::EditCopy, "&Copy"},
    Look{cmd::EditPaste, "&Paste"},
    Look{cmd::CopyPaste2, "Copy and paste"},
    Look{cmd::CopyPaste3, "Copy and paste in place"},
    Look{cmd::PasteIntoDesign, "Paste into design"},
    Look{cmd::WindowCascade, "&Cascade"},
    Look{cmd::WindowTileHorz, "Tile &horizontally"},
    Look{cmd::WindowTileVert, "Tile &vertically"},
    Look{cmd::WindowList, "&Windows..."},
    Look{cmd::ColorInfo, "Colour &information"},
    Look{cmd::VectorInfo, "&Vector information"},
    Look{cmd::FileProperty, "File &properties"},
    Look{cmd::JobSize, "&Job size"},
    Look{cmd::ProductionCalibration, "Production &calibration"},
    Look{cmd::VectorEditing, "&Vector editing"},
    Look{cmd::CheckDesignData, "Check design &data..."},
    Look{cmd::Magnifier, "&Magnifier"},
    Look{cmd::DensityInfo, "&Density information"},
    Look{cmd::RasterInfo, "&Raster information"},
    Look{cmd::OpenArea, "&Open areas"},
    Look{cmd::SelectionOptions, "&Selection options"},
    Look{cmd::GridOptions, "&Grid options"},
    Look{cmd::IntermediateColours, "&Intermediate colours"},
    Look{cmd::BookIntermediateColours, "Colour &book intermediate colours"},
    Look{cmd::Rulers, "&Rulers"},
    Look{cmd::DistanceRuler, "&Distance ruler"},
    Look{cmd::ZoomIn, "Zoom &in"},
    Look{cmd::ZoomOut, "Zoom o&ut"},
    Look{cmd::ZoomRealSize, "&Real size"},
    Look{cmd::ZoomOneRepeat, "One re&peat"},
    Look{cmd::OriginToCentre, "Origin to &centre"},
    Look{cmd::JoiningNone, "&No joining"},
    Look{cmd::JoiningBlack, "Joining &black"},
    Look{cmd::JoiningWhite, "Joining &white"},
    Look{cmd::JoiningColour, "Joining in a c&olour..."},
    Look{cmd::SelectRectangle, "Rectangle &selection"},
    Look{cmd::SelectEllipse, "&Ellipse selection"},
    Look{cmd::SelectPolygon, "P&olygon selection"},
    Look{cmd::Deselect, "&Deselect"},
    Look{cmd::QuickMask, "&Quick mask"},
    Look{cmd::MagicSelection, "&Magic selection"},
    Look{cmd::InvertQuickMask, "&Invert quick mask"},
    Look{cmd::GrowQuickMask, "&Grow quick mask"},
    Look{cmd::ShrinkQuickMask, "S&hrink quick mask"},
    Look{cmd::AnnotationDisplay, "&Annotations"},
    Look{cmd::AnnotationPick, "Annotation &editing"},
    Look{cmd::ColourPicker, "Colour pic&ker"},
    Look{cmd::Harmony, "Colour &harmony..."},
    Look{cmd::FlexoWindow, "&Flexo calibration..."},
    Look{cmd::CurveCalculator, "Curve ca&lculator..."},
    Look{cmd::PaintCursor, "Paint cu&rsor..."},
    Look{cmd::Customize, "&Customise..."},
    Look{cmd::Setup, "Setup…"},
    Look{cmd::HelpFinder, "&Help topics"},
    Look{cmd::PluginInfo, "&Plug-ins..."},
    Look{cmd::FilePrintSetup, "Print set&up..."},
    Look{cmd::PrinterCalibration, "Printer cali&bration..."},
    Look{cmd::HelpIndex, "&Index"},
    Look{cmd::ContextHelp, "What's &this?"},
    // The hot keys passed on to the active design and the mouse clicks from the keyboard.
    Look{cmd::HotKeyR, "Hot key R", QKeySequence::UnknownKey, "R"},
    Look{cmd::HotKeyL, "Hot key L", QKeySequence::UnknownKey, "L"},
    Look{cmd::HotKeyI, "Hot key I", QKeySequence::UnknownKey, "I"},
    Look{cmd::HotKeyU, "Hot key U", QKeySequence::UnknownKey, "U"},
    Look{cmd::EyeDropper, "&Eye dropper", QKeySequence::UnknownKey, "Ctrl+E"},
    Look{cmd::ViewMagnifierFollow, "Magnifier &follows the cursor", QKeySequence::UnknownKey, "Ctrl+Shift+F"},
    Look{cmd::SimulateLeftClick, "Left click", QKeySequence::UnknownKey, "Ctrl+Alt+1"},
    Look{cmd::SimulateRightClick, "Right click", QKeySequence::UnknownKey, "Ctrl+Alt+2"},
    Look{cmd::SimulateLeftDouble, "Left double click", QKeySequence::UnknownKey, "Ctrl+Alt+3"},
    Look{cmd::SimulateRightDouble, "Right double click", QKeySequence::UnknownKey, "Ctrl+Alt+4"},
};

// The on/off switches among the commands.
constexpr std::array kSwitches = {cmd::GridLines,         cmd::SnapToGrid,    cmd::Rulers,
                                  cmd::DistanceRuler,     cmd::QuickMask,     cmd::MagicSelection,
                                  cmd::AnnotationDisplay, cmd::AnnotationPick};

// A tile for an id that has no image of its own (a plug-in without one), 16 by 15 pixels as
// the toolbar buttons are.
QIcon tileIcon(int id) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The hue follows from the id, so a command keeps its colour from run to run and neighbours
  // differ clearly: 32912 gives 304, 32913 gives 351 and 32914 wraps round to 38. As 47 and 360
  // share no factor, 360 ids in a row all get different hues. The id must not be negative, since
  // the remainder would then be no valid hue.
  const QColor tint = QColor::fromHsv((id * 47) % 360, 90, 225);
  p.setPen(tint.darker(160));
  p.setBrush(tint);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
  return QIcon(pixmap);
}

// commandIcon returns a null icon for an id it doesn't know, which would leave the button blank,
// so the table is asked first and the tile steps in.
QIcon iconOf(int id) { return hasOwnIcon(id) ? commandIcon(id) : tileIcon(id); }

}  // namespace

// Puts a command's look together from three sources: the table above for name and keys, iconOf for
// the image and the message tables for a name the table lacks. The grid lines command, for
// instance, has no row: it gets its tooltip as its name, its own drawn image, no shortcut, and is
// still a switch.
CommandLook commandLook(int id) {
  // Worked out ahead of the search because both ways out need it; a switch doesn't have to have a
  // row in the table.
  const bool checkable = std::find(kSwitches.begin(), kSwitches.end(), id) != kSwitches.end();
  for (const Look& l : kLooks)
    if (l.id == id)
      return {QString::fromUtf8(l.text), iconOf(id),
              *l.keys ? QKeySequence::listFromString(QString::fromLatin1(l.keys), QKeySequence::PortableText)
                      : QKeySequence::keyBindings(l.key),
              checkable};
  // A command of the bars only: its name is its tooltip.
  const CommandTexts texts = commandTexts(id);
  // The last resort is the number itself, so a command with neither row nor tooltip still has a
  // visible name: 40000 would read "Command 40000".
  return {texts.toolTip.isEmpty() ? QStringLiteral("Command %1").arg(id) : texts.toolTip, iconOf(id), {}, checkable};
}

// The message tables hold "status text\ntooltip" under the command's id.
CommandTexts commandTexts(int id) {
  const QString text = textOf(id);
  // A text that is only the id in brackets, such as "[32912]" for 32912, stands for no entry. It
  // counts as missing like an empty one, so that it never shows up as a command's name.
  if (text.isEmpty() || text == QStringLiteral("[%1]").arg(id)) return {};
  // The cut is at the last line break, so a status text may have several lines while the tooltip
  // is the final one: "a\nb\nc" gives "a\nb" and "c". When nothing follows the break the tooltip
  // is empty, and commandLook falls back to the number.
  const qsizetype cut = text.lastIndexOf(u'\n');
  // A text without a line break serves as both status text and tooltip.
  if (cut < 0) return {text, text};
  return {text.left(cut), text.mid(cut + 1)};
}

}  // namespace veyra::shell
