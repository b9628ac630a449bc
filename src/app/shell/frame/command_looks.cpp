// Texts and button images of the fixed commands. The images are drawn: a tinted tile with
// a short mark, 16 by 15 pixels as the toolbar buttons are.
#include <QFont>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "command_table.h"
#include "frame_ids.h"

namespace veyra::shell {
namespace {

struct Look {
  int id;
  const char* text;
  const char* mark;  // at most two characters drawn on the button
  QKeySequence::StandardKey key = QKeySequence::UnknownKey;
  const char* keys = "";  // in place of a standard key: portable key texts, separated by "; "
};

constexpr std::array kLooks = {
    Look{cmd::FileNew, "&New", "N", QKeySequence::New},
    Look{cmd::FileOpen, "&Open...", "O", QKeySequence::Open},
    Look{cmd::FileClose, "&Close", ""},
    Look{cmd::FileSave, "&Save", "S", QKeySequence::Save},
    Look{cmd::FileSaveAs, "Save &As...", ""},
    Look{cmd::FileSaveAs3_00, "Save as version &3.00...", ""},
    Look{cmd::FilePrint, "&Print...", "P"},
    Look{32912, "Print", "P"},
    Look{cmd::AppAbout, "&About", "?"},
    Look{cmd::AppExit, "E&xit", ""},
    // The keys of the program's accelerator table, whatever the desktop's own are.
    Look{cmd::EditUndo, "&Undo", "\u21B6", QKeySequence::UnknownKey, "Ctrl+Z; Alt+Backspace"},
    Look{cmd::EditRedo, "&Redo", "\u21B7", QKeySequence::UnknownKey, "Ctrl+Y; Ctrl+Shift+Z"},
    Look{cmd::EditCut, "Cu&t", "X"},
    Look{cmd::EditCopy, "&Copy", "C"},
    Look{cmd::EditPaste, "&Paste", "V"},
    Look{cmd::CopyPaste2, "Copy and paste", "C2"},
    Look{cmd::CopyPaste3, "Copy and paste in place", "C3"},
    Look{cmd::PasteIntoDesign, "Paste into design", "PD"},
    Look{cmd::WindowCascade, "&Cascade", ""},
    Look{cmd::WindowTileHorz, "Tile &horizontally", ""},
    Look{cmd::WindowTileVert, "Tile &vertically", ""},
    Look{cmd::WindowList, "&Windows...", ""},
    Look{cmd::ColorInfo, "Colour &information", "CI"},
    Look{32917, "&Vector information", "VI"},
    Look{cmd::FileProperty, "File &properties", "FP"},
    Look{cmd::JobSize, "&Job size", "JS"},
    Look{cmd::ProductionCalibration, "Production &calibration", "PC"},
    Look{cmd::VectorEditing, "&Vector editing", "VE"},
    Look{32814, "&Rulers", "R"},
    Look{32806, "Colour &picker", "CP"},
};

QIcon drawnIcon(int id, const QString& mark) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tint = QColor::fromHsv((id * 47) % 360, 90, 225);
  p.setPen(tint.darker(160));
  p.setBrush(tint);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
  if (!mark.isEmpty()) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(mark.size() > 1 ? 7 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, mark);
  }
  return QIcon(pixmap);
}

}  // namespace

CommandLook commandLook(int id) {
  for (const Look& l : kLooks)
    if (l.id == id)
      return {QString::fromUtf8(l.text), drawnIcon(id, QString::fromUtf8(l.mark)),
              *l.keys ? QKeySequence::listFromString(QString::fromLatin1(l.keys), QKeySequence::PortableText)
                      : QKeySequence::keyBindings(l.key)};
  return {QStringLiteral("Command %1").arg(id), drawnIcon(id, {}), {}};
}

}  // namespace veyra::shell
