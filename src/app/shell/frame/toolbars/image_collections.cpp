/*
 * Renders two fixed lists of command images on the first call and returns the same vector from
 * then on. For each id imageOf looks in kDrawn: a match runs that entry's drawing function,
 * otherwise the command's icon is painted. The drawing functions work in a 16 x 16 space, which
 * imageOf scales to the real size. They build on a few helpers that leave their pen and brush set
 * in the painter, so the order of calls within a drawing matters.
 */
#include "image_collections.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "app/shell/frame/commands/command_icons.h"
#include "app/shell/frame/main_frame.h"

namespace veyra::shell {
namespace {

using Draw = void (*)(QPainter&);

// kInk serves for outlines and dark fills, kPaper for light parts, kMark for dashes and arrows,
// kObject for the sample shapes.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFA, 0xFA, 0xF5);
const QColor kMark(0x3A, 0x7B, 0xD5);
const QColor kObject(0x2E, 0x9E, 0x5B);

void pen(QPainter& p, const QColor& c, qreal width = 1.0) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
// Sets the pen alone. A brush left by box stays in force and fills the next shape unless it is
// cleared.
void dashed(QPainter& p) { p.setPen(QPen(kMark, 1.0, Qt::DashLine)); }
// Leaves the ink pen set, which several drawings use for the lines that follow. Edges at .5 let a
// pen one unit wide cover whole pixel columns.
void box(QPainter& p, const QRectF& r, const QColor& fill) {
  pen(p, kInk);
  p.setBrush(fill);
  p.drawRect(r);
}
// An arrow up (or down) at x from y0 to y1, with a bar at its end when barred.
void arrow(QPainter& p, qreal x, qreal from, qreal to, bool barred) {
  pen(p, kMark, 1.5);
  p.drawLine(QPointF(x, from), QPointF(x, to));
  // y grows downwards, so an upward arrow has its wings below the tip. From 6 to 1.5, d is 3: the
  // wings end at 4.5 and the bar lies at 0, beyond the tip.
  const qreal d = to < from ? 3 : -3;
  p.drawPolyline(QPolygonF({{x - 3, to + d}, {x, to}, {x + 3, to + d}}));
  if (barred) p.drawLine(QPointF(x - 4, to - d / 2), QPointF(x + 4, to - d / 2));
}
// The darker square comes second and covers the corner where the two overlap, from 7.5 to 8.5.
void pair(QPainter& p) {
  box(p, QRectF(1.5, 1.5, 7, 7), kObject.lighter(150));
  box(p, QRectF(7.5, 7.5, 7, 7), kObject);
}

// The commands of 189 whose images the fixed bars do not draw, and all of 260.
struct Drawn {
  int command;
  Draw draw;
};
// The size must match the entries: with too few, the rest would be filled with command 0 and a
// null function. Ids are unique, and imageOf takes the first match.
const std::array<Drawn, 22> kDrawn = {{
    {32913,
     [](QPainter& p) {
       dashed(p);
       p.drawRect(QRectF(2.5, 3.5, 11, 9));
     }},
    {32914,
     [](QPainter& p) {
       dashed(p);
       p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
     }},
    {32915,
     [](QPainter& p) {
       dashed(p);
       p.drawPolygon(QPolygonF({{2, 12}, {5, 2}, {14, 5}, {11, 14}}));
     }},
    {32919,
     [](QPainter& p) {
       box(p, QRectF(1.5, 2.5, 13, 9), QColor(0xFF, 0xF0, 0xA0));
       p.drawLine(4, 14, 6, 11);
     }},
    {32921,
     [](QPainter& p) {
       box(p, QRectF(1.5, 2.5, 13, 9), QColor(0xFF, 0xF0, 0xA0));
       p.drawLine(4, 6, 12, 6);
     }},
    {32922,
     [](QPainter& p) {
       box(p, QRectF(1.5, 2.5, 10, 7), QColor(0xFF, 0xF0, 0xA0));
       pen(p, kInk, 1.2);
       p.setBrush(kInk);
       p.drawPolygon(QPolygonF({{9, 7}, {9, 15}, {11, 12.5}, {14, 12.5}}));
     }},
    {35021,
     [](QPainter& p) {
       pen(p, kInk);
       const std::array<QColor, 3> c = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xB0, 0x40), QColor(0x40, 0x60, 0xE0)};
       for (int i = 0; i < 3; ++i) {
         p.setBrush(c[std::size_t(i)]);
         // Qt counts angles in sixteenths of a degree: 1920 is 120 degrees, so three slices close
         // the circle.
         p.drawPie(QRectF(1.5, 1.5, 13, 13), i * 1920, 1920);
       }
     }},
    {35025,
     [](QPainter& p) {
       box(p, QRectF(1.5, 6.5, 13, 5), QColor(0xB0, 0xB0, 0xB0));
       arrow(p, 8, 5, 1.5, false);
     }},
    {32856,
     [](QPainter& p) {
       pen(p, kInk, 2.0);
       // Each pass joins two opposite points at distance 7 from the centre, so four lines give
       // eight spokes. The disc drawn afterwards hides their crossing.
       for (int i = 0; i < 4; ++i)
         p.drawLine(QLineF::fromPolar(7, i * 45).translated(8, 8).p2(),
                    QLineF::fromPolar(7, i * 45 + 180).translated(8, 8).p2());
       pen(p, kInk);
       p.setBrush(kPaper);
       p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
     }},
    {35061,
     [](QPainter& p) {
       pen(p, kInk);
       p.setBrush(kInk);
       // The radius grows from 0.6 at the top left to 2.7 at the bottom right. With centres 3.7
       // apart, the last dots run into each other.
       for (int y = 0; y < 4; ++y)
         for (int x = 0; x < 4; ++x)
           p.drawEllipse(QPointF(2.5 + x * 3.7, 2.5 + y * 3.7), 0.6 + 0.35 * (x + y), 0.6 + 0.35 * (x + y));
     }},
    {35068,
     [](QPainter& p) {
       box(p, QRectF(1.5, 9.5, 13, 4), QColor(0x90, 0x60, 0xC0));
       pen(p, kInk);
       p.drawPolyline(QPolygonF({{2, 7}, {6, 3}, {10, 6}, {14, 2}}));
     }},
    {6956,
     [](QPainter& p) {
       // 6956 to 6959 share this pair and differ in the arrow: up or down, with a bar for the
       // first two and without for the others.
       pair(p);
       arrow(p, 12, 6, 1.5, true);
     }},
    {6957,
     [](QPainter& p) {
       pair(p);
       arrow(p, 4, 10, 14.5, true);
     }},
    {6958,
     [](QPainter& p) {
       pair(p);
       arrow(p, 12, 6, 1.5, false);
     }},
    {6959,
     [](QPainter& p) {
       pair(p);
       arrow(p, 4, 10, 14.5, false);
     }},
    {6954,
     [](QPainter& p) {
       pair(p);
       pen(p, kPaper, 1.4);
       // The plus sign is centred on (11, 11), the middle of the front square.
       p.drawLine(QPointF(9.5, 11), QPointF(12.5, 11));
       p.drawLine(QPointF(11, 9.5), QPointF(11, 12.5));
     }},
    {6966,
     [](QPainter& p) {
       box(p, QRectF(1.5, 1.5, 8, 6), kObject);
       pen(p, kInk, 1.2);
       p.drawLine(QPointF(6, 9), QPointF(13, 15));
       p.drawLine(QPointF(13, 9), QPointF(6, 15));
     }},
    {6965,
     [](QPainter& p) {
       box(p, QRectF(1.5, 1.5, 8, 7), kObject);
       dashed(p);
       p.drawRect(QRectF(6.5, 6.5, 8, 8));
     }},
    {6963,
     [](QPainter& p) {
       pair(p);
       dashed(p);
       // The brush left by pair would otherwise fill this frame and cover both squares.
       p.setBrush(Qt::NoBrush);
       p.drawRect(QRectF(0.5, 0.5, 15, 15));
     }},
    {6964,
     [](QPainter& p) {
       box(p, QRectF(1.5, 1.5, 6, 6), kObject.lighter(150));
       box(p, QRectF(9.5, 9.5, 5, 5), kObject);
     }},
    {6961,
     [](QPainter& p) {
       box(p, QRectF(1.5, 1.5, 13, 13), kObject);
       pen(p, kInk);
       p.setBrush(kPaper);
       p.drawEllipse(QRectF(4, 4, 8, 8));
     }},
    {6962,
     [](QPainter& p) {
       pen(p, kInk);
       p.setBrush(kPaper);
       p.drawEllipse(QRectF(4, 4, 8, 8));
       dashed(p);
       // Likewise, the paper brush would paint over the circle.
       p.setBrush(Qt::NoBrush);
       p.drawRect(QRectF(1.5, 1.5, 13, 13));
     }},
}};

// The order here is the order of the buttons in the editor. Eight of these ids, such as 32855, are
// not in kDrawn and take their command's icon.
constexpr std::array<int, 19> k189 = {32855, 57651, 57652, 57650, 32913, 32914, 32915, 35032, 32919, 32922,
                                      32921, 35021, 35003, 35025, 32856, 35060, 35061, 35064, 35068};
// Each of these ids has its drawing in kDrawn.
constexpr std::array<int, 11> k260 = {6956, 6957, 6958, 6959, 6954, 6966, 6965, 6963, 6964, 6961, 6962};

QImage imageOf(int command) {
  QImage image(CMainFrame::kUserImageSize, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before anything is painted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Drawn& d : kDrawn) {
    if (d.command != command) continue;
    // At 16 x 15 the width keeps its scale and the height shrinks by 0.9375, so y 14.5 lands at
    // about 13.6.
    p.scale(image.width() / 16.0, image.height() / 16.0);
    d.draw(p);
    return image;
  }
  // Painted without the scaling, since the icon is fitted to the image's own rectangle.
  commandIcon(command).paint(&p, image.rect());
  return image;
}

}  // namespace

const std::vector<CollectionImage>& collectionImages() {
  // Built once, so icons that change later do not show up here. The returned reference stays valid
  // while the program runs.
  static const std::vector<CollectionImage> images = [] {
    std::vector<CollectionImage> all;
    for (const int c : k189) all.push_back({189, c, imageOf(c)});
    for (const int c : k260) all.push_back({260, c, imageOf(c)});
    return all;
  }();
  return images;
}

}  // namespace veyra::shell
