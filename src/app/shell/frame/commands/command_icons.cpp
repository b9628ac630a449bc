// The button images of the fixed commands: the desktop theme's icon for a standard action,
// else our own, drawn from a few strokes on a 16 by 16 grid (one set, scaled to each size).
#include "command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

#include "app/shell/frame/frame_ids.h"

namespace veyra::shell {
namespace {

using Draw = void (*)(QPainter&);

// The palette the drawings share: dark outlines over light paper, with one accent for each group
// of commands. A change here recolours every drawing that uses the name, but not a theme's icon
// shown in its place.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFA, 0xFA, 0xF5);
const QColor kFile(0x3A, 0x7B, 0xD5);    // files and saving
const QColor kEdit(0x2E, 0x9E, 0x5B);    // editing
const QColor kColour(0xE0, 0x80, 0x20);  // colours
const QColor kView(0x86, 0x5C, 0xC8);    // view and zoom

// Sets the pen and leaves the brush as it was, so a drawing that needs another fill, or none, must
// set the brush itself. The width is in grid units and grows with the image: 1.6 is 3.2 pixels
// across in the 32 pixel wide one.
void pen(QPainter& p, const QColor& c, qreal width = 1.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void page(QPainter& p) {
  pen(p, kInk);
  p.setBrush(kPaper);
  p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
  // The outline cuts the corner from (10.5, 1.5) to (13.5, 4.5); these two strokes close the
  // triangle, which makes it look like a fold.
  p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
}

// The fill colour is what tells the saving commands apart, together with the marks added
// afterwards. The two paper rectangles must follow the body, which would cover them otherwise.
void disk(QPainter& p, const QColor& c) {
  pen(p, kInk);
  p.setBrush(c);
  p.drawRect(QRectF(2.5, 2.5, 11, 11));
  p.setBrush(kPaper);
  p.drawRect(QRectF(5.5, 2.5, 5, 4));
  p.drawRect(QRectF(4.5, 9.5, 7, 4));
}

// The order gives the depth: the grey body starts at 6.5, where the upper sheet ends, and the
// lower sheet is drawn last so that it hides the body's part from 9.5 to 11.5 and seems to come
// out of it.
void printer(QPainter& p) {
  pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(QColor(0xB0, 0xB0, 0xB0));
  p.drawRect(QRectF(1.5, 6.5, 13, 5));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

// One arrow in two directions, mirrored about the middle at x = 8: the two x values of each pair
// add up to 16, such as 4 and 12 or 9 and 7. A point changed on one side needs its counterpart
// changed too, or undo and redo no longer match.
void turn(QPainter& p, bool back) {
  pen(p, kEdit, 1.6);
  // The curve is open, and drawPath would fill the area between its ends with whatever brush was
  // set; only the stroke is wanted.
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(back ? 4 : 12, 6);
  arc.cubicTo(back ? 9 : 7, 2, back ? 15 : 1, 6, back ? 11 : 5, 13);
  p.drawPath(arc);
  // The head is a filled triangle, so the brush comes back here, and the pen returns to one unit
  // to keep the tip sharp.
  p.setBrush(kEdit);
  pen(p, kEdit);
  p.drawPolygon(back ? QPolygonF({{1.5, 6}, {6, 3}, {6, 9}}) : QPolygonF({{14.5, 6}, {10, 3}, {10, 9}}));
}

// The tinted sheet is drawn second and overlaps the plain one from (6.5, 5.5) on, so it lies in
// front. Marks that callers add are placed on this front sheet.
void sheets(QPainter& p, const QColor& c) {
  pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 1.5, 8, 9));
  p.setBrush(c.lighter(170));
  p.drawRect(QRectF(6.5, 5.5, 8, 9));
}

void clipboard(QPainter& p) {
  pen(p, kInk);
  p.setBrush(QColor(0xC8, 0x9A, 0x5A));
  p.drawRect(QRectF(2.5, 2.5, 11, 12));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 4.5, 7, 8));
  // The clip comes last since it reaches over the upper edge of the board: it spans 1 to 3.5 while
  // the board begins at 2.5.
  p.setBrush(kInk);
  p.drawRect(QRectF(6, 1, 4, 2.5));
}

// The mark is a small code, not text to be printed: "-" gives a horizontal stroke, "+" the same
// with a vertical one across it, "1" the vertical one alone and "r" a square. An empty mark leaves
// the lens blank. The lens is filled, so over another drawing it hides what lies beneath it.
void magnifier(QPainter& p, const char* mark) {
  pen(p, kInk, 1.4);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
  pen(p, kInk, 2.2);
  // The handle starts just outside the lens: the circle's edge on the diagonal is at 6.5 + 5 *
  // 0.707, about 10.04, and the line begins at 10.3.
  p.drawLine(QPointF(10.3, 10.3), QPointF(14.5, 14.5));
  pen(p, kView, 1.4);
  const QString m = QString::fromLatin1(mark);
  // Both signs share this stroke, which is why plus is tested here and again on the next line for
  // its upright.
  if (m.contains(u'-') || m.contains(u'+')) p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
  if (m.contains(u'+')) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
  if (m == QLatin1String("1")) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
  if (m == QLatin1String("r")) p.drawRect(QRectF(4.5, 4.5, 4, 4));
}

void drop(QPainter& p, const QColor& c) {
  pen(p, kInk);
  p.setBrush(c);
  QPainterPath d;
  d.moveTo(8, 1.5);
  d.cubicTo(11, 6, 13, 8, 13, 10.5);
  // Angles count from three o'clock and a negative sweep runs clockwise, so the arc goes from (13,
  // 10.5) through the bottom at (8, 15) to (3, 10.5). Its start is where the first curve ends and
  // its end is where the last one begins; if the rectangle moves, the curves' end points must move
  // with it.
  d.arcTo(QRectF(3, 6, 10, 9), 0, -180);
  d.cubicTo(3, 8, 5, 6, 8, 1.5);
  p.drawPath(d);
}

// Lines every four units, at 4.5, 8.5 and 12.5 both ways. The middle crossing at (8.5, 8.5) is
// where the snap-to-grid image sets its dot, so the two belong together.
void grid(QPainter& p) {
  pen(p, kView);
  for (qreal x : {4.5, 8.5, 12.5}) p.drawLine(QPointF(x, 1.5), QPointF(x, 14.5));
  for (qreal y : {4.5, 8.5, 12.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
}

void ruler(QPainter& p, bool diagonal) {
  // The rotation must not reach what is drawn later with the same painter, so the state is saved
  // here and put back at the end. That also returns the pen and brush to what the caller had.
  p.save();
  if (diagonal) {
    // The painter turns about its origin, the upper left corner; moving the origin to the middle
    // (8, 8) and back keeps the ruler centred. Minus 45 degrees lifts its right end.
    p.translate(8, 8);
    p.rotate(-45);
    p.translate(-8, -8);
  }
  pen(p, kInk);
  p.setBrush(QColor(0xF0, 0xD0, 0x70));
  p.drawRect(QRectF(0.5, 5.5, 15, 5));
  // Ticks stand at 2.5, 4.5 and so on up to 14.5. Every second one is long: int(x) is 2, 6, 10 or
  // 14 there and leaves 2 when divided by 4, while 4, 8 and 12 leave 0 and get the short tick.
  // Halves are exact in floating point, so the step doesn't drift.
  for (qreal x = 2.5; x < 15; x += 2) p.drawLine(QPointF(x, 5.5), QPointF(x, int(x) % 4 == 2 ? 8.5 : 7.5));
  p.restore();
}

void book(QPainter& p) {
  pen(p, kInk);
  p.setBrush(kColour);
  p.drawRect(QRectF(3.5, 1.5, 10, 13));
  p.setBrush(kPaper);
  p.drawRect(QRectF(5.5, 3.5, 6, 4));
  // The spine is drawn over the cover and runs along the left edge of the label, so it has to come
  // after both.
  p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 14.5));
}

// Each swatch stands five units to the right of the last and one higher: the first at (1.5, 5.5),
// the second at (6.5, 4.5). The remainder keeps the index inside the three tints for a larger
// count, but a fourth swatch would start at 16.5, outside the grid.
void swatches(QPainter& p, int count) {
  pen(p, kInk);
  const QColor tints[] = {QColor(0xD0, 0x30, 0x30), QColor(0xE0, 0xA0, 0x20), QColor(0x30, 0x90, 0xD0)};
  for (int i = 0; i < count; ++i) {
    p.setBrush(tints[i % 3]);
    p.drawRect(QRectF(1.5 + i * 5, 5.5 - i, 5, 8));
  }
}

// The title bar takes its width from the rectangle, while its height stays 2.5 for any size.
// Frames are opaque, so of two overlapping ones the later lies in front, as in the cascade image.
// The brush is left at the title colour.
void windowFrame(QPainter& p, const QRectF& r) {
  pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setBrush(kFile);
  p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
}

void letters(QPainter& p, const QString& text, const QColor& c) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // One character gets 10 units, more get 7 so that two fit side by side. The size is in pixels of
  // the scaled painter, not in points, so the text grows with the image and doesn't depend on the
  // screen's resolution.
  font.setPixelSize(text.size() > 1 ? 7 : 10);
  font.setBold(true);
  p.setFont(font);
  pen(p, c);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// One row of the table that the three lookups below search. They take the first row that fits an
// id, so an id belongs in the table once. Two commands may share a theme name, as the two print
// commands do.
struct IconLook {
  int id;
  const char* theme;  // the desktop theme's name, or null for the trade's own
  // Needed in rows with a theme name as well, since the drawing is the fallback. It is a plain
  // function pointer, so the lambdas in the table can't capture anything.
  Draw draw;
};

// clang-format off
const IconLook kIcons[] = {
    {cmd::FileNew, "document-new", [](QPainter& p) { page(p); pen(p, kFile, 1.6); p.drawLine(QPointF(6, 9), QPointF(11, 9)); p.drawLine(QPointF(8.5, 6.5), QPointF(8.5, 11.5)); }},
    {cmd::FileOpen, "document-open", [](QPainter& p) { pen(p, kInk); p.setBrush(QColor(0xE8, 0xC0, 0x60)); p.drawPolygon(QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}})); p.setBrush(QColor(0xF5, 0xD9, 0x8A)); p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}})); }},
    {cmd::FileClose, "window-close", [](QPainter& p) { windowFrame(p, QRectF(1.5, 2.5, 13, 11)); pen(p, QColor(0xC0, 0x30, 0x30), 1.6); p.drawLine(QPointF(5.5, 7), QPointF(10.5, 12)); p.drawLine(QPointF(10.5, 7), QPointF(5.5, 12)); }},
    {cmd::FileSave, "document-save", [](QPainter& p) { disk(p, kFile); }},
    {cmd::FileSaveAs, "document-save-as", [](QPainter& p) { disk(p, kFile); pen(p, kEdit, 1.6); p.drawLine(QPointF(9, 14), QPointF(15, 8)); }},
    {cmd::FileSaveAs3_00, nullptr, [](QPainter& p) { disk(p, QColor(0x80, 0x80, 0x80)); letters(p, QStringLiteral("3"), kInk); }},
    {cmd::QuickSave, nullptr, [](QPainter& p) { disk(p, kFile); pen(p, QColor(0xF0, 0xC0, 0x10), 1.6); p.drawPolyline(QPolygonF({{10, 1}, {7, 7}, {11, 7}, {8, 13}})); }},
    {cmd::FilePrint, "document-print", [](QPainter& p) { printer(p); }},
    {cmd::PrintDirect, "document-print", [](QPainter& p) { printer(p); }},
    {cmd::PrintStandard, nullptr, [](QPainter& p) { printer(p); pen(p, kFile, 1.4); p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5)); }},
    {cmd::PrintPreview, "document-print-preview", [](QPainter& p) { page(p); magnifier(p, ""); }},
    {cmd::AppAbout, "help-about", [](QPainter& p) { pen(p, kFile); p.setBrush(kFile); p.drawEllipse(QPointF(8, 8), 6.5, 6.5); letters(p, QStringLiteral("i"), Qt::white); }},
    {cmd::CheckForUpdate, "system-software-update", [](QPainter& p) { pen(p, kFile, 1.6); p.drawLine(QPointF(8, 2), QPointF(8, 11)); p.drawPolyline(QPolygonF({{4.5, 7.5}, {8, 11}, {11.5, 7.5}})); p.drawLine(QPointF(3, 14), QPointF(13, 14)); }},
    {cmd::AppExit, "application-exit", [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(2.5, 1.5, 7, 13)); pen(p, QColor(0xC0, 0x30, 0x30), 1.6); p.drawLine(QPointF(7, 8), QPointF(14.5, 8)); p.drawPolyline(QPolygonF({{12, 5.5}, {14.5, 8}, {12, 10.5}})); }},
    {cmd::EditUndo, "edit-undo", [](QPainter& p) { turn(p, true); }},
    {cmd::EditRedo, "edit-redo", [](QPainter& p) { turn(p, false); }},
    {cmd::UndoRecording, nullptr, [](QPainter& p) { turn(p, true); pen(p, QColor(0xC0, 0x30, 0x30)); p.setBrush(QColor(0xC0, 0x30, 0x30)); p.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5); }},
    {cmd::EditCut, "edit-cut", [](QPainter& p) { pen(p, kInk, 1.3); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5); p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5); p.drawLine(QPointF(6, 10), QPointF(11.5, 1.5)); p.drawLine(QPointF(10, 10), QPointF(4.5, 1.5)); }},
    {cmd::EditCopy, "edit-copy", [](QPainter& p) { sheets(p, kEdit); }},
    {cmd::EditPaste, "edit-paste", [](QPainter& p) { clipboard(p); }},
    {cmd::CopyPaste2, nullptr, [](QPainter& p) { sheets(p, kEdit); pen(p, kEdit, 1.4); p.drawLine(QPointF(8, 10), QPointF(13, 10)); }},
    {cmd::CopyPaste3, nullptr, [](QPainter& p) { sheets(p, kEdit); pen(p, kEdit); p.setBrush(kEdit); p.drawEllipse(QPointF(10.5, 10), 1.5, 1.5); }},
    {cmd::PasteIntoDesign, nullptr, [](QPainter& p) { clipboard(p); pen(p, kEdit, 1.6); p.drawPolyline(QPolygonF({{5.5, 9}, {7.5, 11}, {10.5, 6.5}})); }},
    {cmd::ColorInfo, nullptr, [](QPainter& p) { drop(p, kColour); letters(p, QStringLiteral("i"), kInk); }},
    {cmd::VectorInfo, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 13, 13)); pen(p, kView, 1.4); p.drawPolyline(QPolygonF({{3, 12}, {6, 5}, {10, 10}, {13, 3}})); }},
    {cmd::FileProperty, "document-properties", [](QPainter& p) { page(p); pen(p, kInk); for (qreal y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(11.5, y)); }},
    {cmd::JobSize, nullptr, [](QPainter& p) { page(p); pen(p, kFile, 1.2); p.drawLine(QPointF(5, 12), QPointF(12, 12)); p.drawLine(QPointF(5, 12), QPointF(5, 6)); }},
    {cmd::ProductionCalibration, nullptr, [](QPainter& p) { swatches(p, 3); pen(p, kInk, 1.2); p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 2.5)); }},
    {cmd::VectorEditing, nullptr, [](QPainter& p) { pen(p, kView, 1.2); p.setBrush(Qt::NoBrush); QPainterPath c; c.moveTo(2, 13); c.cubicTo(4, 2, 12, 14, 14, 3); p.drawPath(c); pen(p, kInk); p.setBrush(kPaper); for (QPointF q : {QPointF(2, 13), QPointF(14, 3)}) p.drawRect(QRectF(q.x() - 1.5, q.y() - 1.5, 3, 3)); }},
    {cmd::ToolMenu1, nullptr, [](QPainter& p) { QPen dashed(kInk, 1.0, Qt::DashLine); p.setPen(dashed); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(2.5, 2.5, 11, 11)); }},
    {cmd::ToolMenu2, nullptr, [](QPainter& p) { pen(p, kInk, 1.4); p.drawLine(QPointF(3, 13), QPointF(10, 6)); pen(p, kEdit, 3); p.drawLine(QPointF(10, 6), QPointF(13, 3)); }},
    {cmd::QuickMask, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(QColor(0xE0, 0x60, 0x60, 160)); p.drawRect(QRectF(1.5, 1.5, 13, 13)); p.setBrush(kPaper); p.drawEllipse(QPointF(8, 8), 4, 4); }},
    {cmd::MagicSelection, nullptr, [](QPainter& p) { drop(p, kColour); pen(p, kInk, 1.4); p.drawLine(QPointF(9, 7), QPointF(14, 2)); }},
    {cmd::InvertQuickMask, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 13, 13)); p.setBrush(QColor(0xE0, 0x60, 0x60, 160)); p.drawEllipse(QPointF(8, 8), 4, 4); }},
    {cmd::GrowQuickMask, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(QColor(0xE0, 0x60, 0x60, 160)); p.drawEllipse(QPointF(8, 8), 6, 6); letters(p, QStringLiteral("+"), kInk); }},
    {cmd::ShrinkQuickMask, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(QColor(0xE0, 0x60, 0x60, 160)); p.drawEllipse(QPointF(8, 8), 6, 6); letters(p, QStringLiteral("-"), kInk); }},
    {cmd::WindowCascade, nullptr, [](QPainter& p) { windowFrame(p, QRectF(1.5, 1.5, 9, 8)); windowFrame(p, QRectF(5.5, 6.5, 9, 8)); }},
    {cmd::WindowTileHorz, nullptr, [](QPainter& p) { windowFrame(p, QRectF(1.5, 1.5, 13, 6)); windowFrame(p, QRectF(1.5, 8.5, 13, 6)); }},
    {cmd::WindowTileVert, nullptr, [](QPainter& p) { windowFrame(p, QRectF(1.5, 1.5, 6, 13)); windowFrame(p, QRectF(8.5, 1.5, 6, 13)); }},
    {cmd::WindowList, nullptr, [](QPainter& p) { windowFrame(p, QRectF(1.5, 1.5, 13, 13)); pen(p, kInk); for (qreal y : {6.5, 9.5, 12.5}) p.drawLine(QPointF(3.5, y), QPointF(12.5, y)); }},
    {cmd::Rulers, nullptr, [](QPainter& p) { ruler(p, false); }},
    {cmd::DistanceRuler, nullptr, [](QPainter& p) { ruler(p, true); }},
    {cmd::JoiningCycle, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 13, 13)); pen(p, kView, 1.4); p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5)); p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8)); }},
    {cmd::GridLines, nullptr, [](QPainter& p) { grid(p); }},
    {cmd::SnapToGrid, nullptr, [](QPainter& p) { grid(p); pen(p, kInk); p.setBrush(kColour); p.drawEllipse(QPointF(8.5, 8.5), 2.5, 2.5); }},
    {cmd::OriginToCentre, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 13, 13)); pen(p, kView, 1.4); p.drawLine(QPointF(8, 4), QPointF(8, 12)); p.drawLine(QPointF(4, 8), QPointF(12, 8)); }},
    {cmd::ZoomIn, "zoom-in", [](QPainter& p) { magnifier(p, "+"); }},
    {cmd::ZoomOut, "zoom-out", [](QPainter& p) { magnifier(p, "-"); }},
    {cmd::ZoomOneRepeat, "zoom-fit-best", [](QPainter& p) { magnifier(p, "r"); }},
    {cmd::ZoomRealSize, "zoom-original", [](QPainter& p) { magnifier(p, "1"); }},
    {cmd::ColorwayZoomIn, "zoom-in", [](QPainter& p) { magnifier(p, "+"); }},
    {cmd::ColorwayZoomOut, "zoom-out", [](QPainter& p) { magnifier(p, "-"); }},
    {cmd::ColorwayZoomToFit, "zoom-fit-best", [](QPainter& p) { magnifier(p, "r"); }},
    {cmd::ColorwayRealSize, "zoom-original", [](QPainter& p) { magnifier(p, "1"); }},
    {cmd::ColorwaySynchronize, nullptr, [](QPainter& p) { windowFrame(p, QRectF(1.5, 1.5, 6, 13)); windowFrame(p, QRectF(8.5, 1.5, 6, 13)); pen(p, kView, 1.4); p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8)); }},
    {cmd::MagnifierZoomIn, "zoom-in", [](QPainter& p) { magnifier(p, "+"); }},
    {cmd::MagnifierZoomOut, "zoom-out", [](QPainter& p) { magnifier(p, "-"); }},
    {cmd::MagnifierZoomToFit, "zoom-fit-best", [](QPainter& p) { magnifier(p, "r"); }},
    {cmd::MagnifierRealSize, "zoom-original", [](QPainter& p) { magnifier(p, "1"); }},
    {cmd::MagnifierOneToOne, nullptr, [](QPainter& p) { magnifier(p, "="); }},
    {cmd::MagnifierFollow, nullptr, [](QPainter& p) { pen(p, kView, 1.4); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(8, 8), 5, 5); p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8)); p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5)); }},
    {cmd::MagnifierRectangle, nullptr, [](QPainter& p) { QPen dashed(kView, 1.2, Qt::DashLine); p.setPen(dashed); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(2.5, 3.5, 11, 9)); }},
    {cmd::Magnifier, nullptr, [](QPainter& p) { magnifier(p, ""); }},
    {cmd::DensityInfo, nullptr, [](QPainter& p) { for (int i = 0; i < 4; ++i) { pen(p, kInk); p.setBrush(QColor::fromHsv(0, 0, 240 - i * 60)); p.drawRect(QRectF(0.5 + i * 4, 4.5, 4, 8)); } }},
    {cmd::OpenArea, nullptr, [](QPainter& p) { pen(p, kInk); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 13, 13)); p.setBrush(kView); for (QPointF q : {QPointF(5, 5), QPointF(11, 5), QPointF(5, 11), QPointF(11, 11), QPointF(8, 8)}) p.drawEllipse(q, 1.6, 1.6); }},
    {cmd::ColourPicker, "color-select", [](QPainter& p) { pen(p, kInk, 1.6); p.drawLine(QPointF(3, 13), QPointF(10, 6)); pen(p, kInk); p.setBrush(kColour); p.drawEllipse(QPointF(11.5, 4.5), 3, 3); }},
    {cmd::ColourBook, nullptr, [](QPainter& p) { book(p); }},
    {cmd::ColourClipboard, nullptr, [](QPainter& p) { clipboard(p); pen(p, kInk); p.setBrush(kColour); p.drawRect(QRectF(5.5, 6.5, 5, 4)); }},
    {cmd::ColourSearch, nullptr, [](QPainter& p) { swatches(p, 2); magnifier(p, ""); }},
    {cmd::IntermediateColours, nullptr, [](QPainter& p) { swatches(p, 3); }},
    {cmd::BookIntermediateColours, nullptr, [](QPainter& p) { book(p); pen(p, kInk); p.setBrush(QColor(0x30, 0x90, 0xD0)); p.drawRect(QRectF(9.5, 9.5, 6, 6)); }},
};
// clang-format on

QPixmap painted(Draw draw, QSize size) {
  QPixmap pixmap(size);
  // A new pixmap has undefined contents; without this the untouched parts would show garbage
  // instead of the button behind them.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The two directions are scaled on their own, since the buttons are a little wider than high: 16
  // by 15 gives 1 and 0.9375, 32 by 30 gives 2 and 1.875. A drawing may thus use the whole 16 by
  // 16 grid and isn't cut off at the bottom; y = 14.5 lands at about 13.6 of 15.
  p.scale(size.width() / 16.0, size.height() / 16.0);
  draw(p);
  return pixmap;
}

}  // namespace

// Answers from the table without painting anything. It searches the same rows as commandIcon, so
// true here means that commandIcon has an image for the id.
bool hasOwnIcon(int id) {
  for (const IconLook& l : kIcons)
    if (l.id == id) return true;
  return false;
}

QIcon commandIcon(int id) {
  for (const IconLook& l : kIcons) {
    if (l.id != id) continue;
    QIcon own;
    // Both sizes are painted anew at each call, nothing is kept, so a caller that needs the icon
    // often should hold on to it. Having two lets the icon choose the nearer one for larger
    // buttons.
    for (const QSize size : {QSize(16, 15), QSize(32, 30)}) own.addPixmap(painted(l.draw, size));
    // The theme is asked by name and our drawing is returned when it has no such icon. A row
    // without a theme name skips the question.
    return l.theme ? QIcon::fromTheme(QString::fromLatin1(l.theme), own) : own;
  }
  return {};
}

// The empty result has two meanings that can't be told apart here: the id isn't in the table, or
// its row has no theme name. hasOwnIcon separates them.
QString themeIconName(int id) {
  for (const IconLook& l : kIcons)
    if (l.id == id && l.theme) return QString::fromLatin1(l.theme);
  return {};
}

}  // namespace veyra::shell
