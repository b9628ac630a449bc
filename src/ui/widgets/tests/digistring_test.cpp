// The readout painted offscreen and read back: inside each segment's outline (its template
// from the drawings of the cells, mirrored as the cell uses it) the pixel has the on colour
// when the character lights the segment and the off colour when it does not.
#include "ui/widgets/digistring.h"
#include "funclib/pixel_maths/colorref.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <map>

namespace veyra::widgets {
namespace digistring_test {

// Colours have red in the low byte: kOff is red 0x50, green 0x30, blue 0x10. The bytes of kOff and
// kBack all differ within each colour, so swapped channels would be noticed.
constexpr COLORREF kOff = 0x00103050, kOn = 0x0000FF00, kBack = 0x00402001;
constexpr int kScale = 5;

// The widget is resized before it is painted, so the image and the layout agree on the size.
QImage render(CDigistring& readout, QSize size) {
  readout.resize(size);
  QImage image(size, QImage::Format_RGB32);
  readout.render(&image);
  return image;
}

QPolygonF polygon(std::vector<QPointF> points) { return QPolygonF(QList<QPointF>(points.begin(), points.end())); }

// A template and how a segment mirrors it (in x, in y).
struct Derived {
  // Corners in cell units as drawn, before mirroring. A cell is 83 units high and 49 wide, or 18
  // for a colon or dot.
  QPolygonF shape;
  bool inX, inY;
};

const QPolygonF kTop7 = polygon({{5, 4}, {12, 11}, {36, 11}, {43, 4}});
const QPolygonF kVertical7 = polygon({{4, 6}, {4, 40}, {11, 36}, {11, 13}});
const QPolygonF kMiddle7 = polygon({{6, 41}, {14, 45}, {34, 45}, {42, 41}, {34, 37}, {14, 37}});
const QPolygonF kCentre14 = polygon({{20, 13}, {20, 36}, {24, 40}, {28, 36}, {28, 13}});
const QPolygonF kDiagonal14 = polygon({{5, 5}, {15, 35}, {20, 37}, {18, 25}});
const QPolygonF kHalf14 = polygon({{6, 41}, {14, 45}, {18, 45}, {22, 41}, {18, 37}, {14, 37}});
const QPolygonF kOuter14 = polygon({{4, 7}, {4, 40}, {11, 36}, {11, 26}});
const QPolygonF kTop14 = polygon({{6, 4}, {11, 11}, {37, 11}, {42, 4}});

// The position in this list is the bit number in a mask. The mask 0x24 of '1' sets bits 2 and 5,
// the upper and lower right verticals; 0x7F of '8' sets all seven.
const std::vector<Derived> kSeven = {{kTop7, false, false},    {kVertical7, false, false}, {kVertical7, true, false},
                                     {kMiddle7, false, false}, {kVertical7, false, true},  {kVertical7, true, true},
                                     {kTop7, false, true}};
// The order again gives the bit numbers, but it differs from the seven-segment one: '-' is 0x00C0
// here, bits 6 and 7, the two halves of the middle bar.
const std::vector<Derived> kFourteen = {
    {kCentre14, false, false}, {kDiagonal14, false, false}, {kDiagonal14, true, false}, {kDiagonal14, false, true},
    {kDiagonal14, true, true}, {kCentre14, false, true},    {kHalf14, false, false},    {kHalf14, true, false},
    {kOuter14, false, false},  {kOuter14, false, true},     {kTop14, false, true},      {kOuter14, true, true},
    {kOuter14, true, false},   {kTop14, false, false}};
const std::vector<Derived> kColonDot = {{polygon({{4, 23}, {4, 32}, {13, 32}, {13, 23}}), false, false},
                                        {polygon({{4, 50}, {4, 59}, {13, 59}, {13, 50}}), false, false},
                                        {polygon({{4, 68}, {4, 77}, {13, 77}, {13, 68}}), false, false}};

const std::map<QChar, unsigned> kMasks7 = {{'0', 0x77}, {'1', 0x24}, {'2', 0x5D}, {'3', 0x6D}, {'4', 0x2E}, {'5', 0x6B},
                                           {'6', 0x7B}, {'7', 0x25}, {'8', 0x7F}, {'9', 0x6F}, {'-', 0x08}};
const QString kLetters = "0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ*+/";
// Runs parallel to kLetters, so both have to be changed together. Index 10 is '-' and index 11 is
// 'A' with 0x3BC0.
const unsigned kMasks14[] = {0x3F00, 0x1800, 0x36C0, 0x3CC0, 0x19C0, 0x2DC0, 0x2FC0, 0x3800, 0x3FC0, 0x3DC0,
                             0x00C0, 0x3BC0, 0x3CA1, 0x2700, 0x3C21, 0x27C0, 0x23C0, 0x2F80, 0x1BC0, 0x2421,
                             0x1E00, 0x0354, 0x0700, 0x1B06, 0x1B12, 0x3F00, 0x33C0, 0x3F10, 0x33D0, 0x2DC0,
                             0x2021, 0x1F00, 0x030C, 0x1B18, 0x001E, 0x11E0, 0x240C, 0x00FF, 0x00E1, 0x000C};

// A point well inside the segment, in cell units.
QPointF inside(const Derived& d, int width) {
  // Averages the corners and then mirrors the result as the segment is mirrored. The top bar's
  // mean is (24, 7.5); mirrored in y for the bottom bar it becomes (24, 74.5).
  QPointF sum;
  for (const QPointF& p : d.shape) sum += p;
  QPointF c = sum / d.shape.size();
  if (d.inX) c.setX(width - 1 - c.x());
  if (d.inY) c.setY(82 - c.y());
  return c;
}

// The widget is sized for exactly one cell at five pixels per unit, so no scaling or margin has to
// be accounted for when a point in cell units is looked up in the image.
void expectSegments(CDigistring& readout, QChar c, const std::vector<Derived>& segments, unsigned mask, int width) {
  readout.SetText(QString(c));
  const QImage image = render(readout, {width * kScale, 83 * kScale});
  for (size_t i = 0; i < segments.size(); ++i) {
    const QPointF p = inside(segments[i], width);
    // Undoes the mirroring and checks the point against the template. The mean of the corners need
    // not lie inside every possible shape, and a point outside would compare the wrong pixel.
    ASSERT_TRUE(segments[i].shape.containsPoint(
        QPointF(segments[i].inX ? width - 1 - p.x() : p.x(), segments[i].inY ? 82 - p.y() : p.y()), Qt::OddEvenFill));
    const QRgb want = RgbFromColorRef(mask >> i & 1 ? kOn : kOff);
    // Adding 0.5 rounds to the nearest pixel: (24, 7.5) is read at (120, 38).
    EXPECT_EQ(image.pixel(int(p.x() * kScale + 0.5), int(p.y() * kScale + 0.5)), want)
        << "'" << c.toLatin1() << "' segment " << i;
  }
}

TEST(Digistring, EverySegmentOfEveryCharacterLightsAsItsMaskSays) {
  for (unsigned smooth : {0u, DS_SMOOTH}) {
    SCOPED_TRACE(smooth ? "smooth" : "plain");
    CDigistring seven, fourteen;
    for (CDigistring* r : {&seven, &fourteen}) {
      r->SetColor(kOff, kOn);
      r->SetBackColor(kBack);
      // The first argument lists the style bits to remove, the second those to add.
      r->ModifyDigiStyle(0, smooth);
    }
    fourteen.ModifyDigiStyle(0, DS_STYLE14);
    for (auto [c, mask] : kMasks7) expectSegments(seven, c, kSeven, mask, 49);
    for (qsizetype i = 0; i < kLetters.size(); ++i) {
      expectSegments(fourteen, kLetters[i], kFourteen, kMasks14[i], 49);
      // Digits and the minus sign, indices 0 to 10, are left out because this readout shows them
      // with seven segments, as checked above.
      if (i > 10) expectSegments(seven, kLetters[i], kFourteen, kMasks14[i], 49);  // letters always take 14
    }
    // The dot uses the lowest of the three squares, bit 2, and the colon the upper two, bits 0 and
    // 1.
    expectSegments(seven, '.', kColonDot, 0x4, 18);
    expectSegments(seven, ':', kColonDot, 0x3, 18);
  }
}

std::vector<int> widths(CDigistring& readout) {
  std::vector<int> w;
  for (const CDigiChar& c : readout.GetChars()) w.push_back(c.GetWidth());
  return w;
}

TEST(Digistring, CellsFollowTheTextUpperCasedWithoutTheCharactersItCannotShow) {
  CDigistring readout;
  ASSERT_EQ(readout.GetChars().size(), 5u);  // "EMPTY"
  // The entries of kMasks14 for E, M, P, T and Y.
  const unsigned empty[] = {0x27C0, 0x1B06, 0x33C0, 0x2021, 0x11E0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(readout.GetChars()[size_t(i)].GetKind(), CDigiChar::kFourteen);
    EXPECT_EQ(readout.GetChars()[size_t(i)].GetMask(), empty[i]);
  }
  readout.SetText("12.5");
  EXPECT_EQ(widths(readout), (std::vector<int>{49, 49, 18, 49}));
  readout.SetText("a#b");
  ASSERT_EQ(readout.GetChars().size(), 2u);
  EXPECT_EQ(readout.GetChars()[0].GetMask(), 0x3BC0);
  EXPECT_EQ(readout.GetChars()[1].GetMask(), 0x3CA1);
  // The dropped '#' must leave no gap either, so the picture has to equal that of plain "AB".
  const QImage withHash = render(readout, {300, 100});
  readout.SetText("AB");
  EXPECT_EQ(render(readout, {300, 100}), withHash);
  readout.Format("%.1f", 12.5);
  EXPECT_EQ(readout.GetText(), "12.5");
  // The format holds 300 plain characters and no conversion, so the argument goes unused and the
  // result is cut to 255.
  readout.Format(QString(300, '8'), 0);
  EXPECT_EQ(readout.GetText().size(), 255);
}

TEST(Digistring, AStyleBitBothAddedAndRemovedIsRefused) {
  CDigistring readout;
  // A refused call leaves the style as it was, here still the initial one.
  EXPECT_FALSE(readout.ModifyDigiStyle(DS_STYLE14, DS_STYLE14));
  EXPECT_EQ(readout.GetDigiStyle(), DS_SZ_PROP);
  EXPECT_TRUE(readout.ModifyDigiStyle(DS_SZ_PROP, DS_STYLE14));
  EXPECT_EQ(readout.GetDigiStyle(), DS_STYLE14);
}

TEST(Digistring, OutlinesAreAQuarterBackgroundAndThreeQuartersSegmentColourTruncated) {
  CDigistring readout;
  // On and off are the same, so the result does not depend on which segments are lit. Red comes to
  // 1.75, which truncates to 1 where rounding would give 2.
  readout.SetColor(0x00C0FF02, 0x00C0FF02);
  readout.SetBackColor(kBack);
  readout.SetText("8");
  const QImage image = render(readout, {49 * kScale, 83 * kScale});
  // The top segment starts at (5, 4): red 0.25 + 1.5, green 8 + 191.25, blue 16 + 144.
  EXPECT_EQ(image.pixel(5 * kScale, 4 * kScale), RgbFromColorRef(0x00A0C701));
  EXPECT_EQ(image.pixel(24 * kScale, 7 * kScale), RgbFromColorRef(0x00C0FF02));
}

TEST(Digistring, WithoutKeptProportionsTheTextFillsTheWholeArea) {
  CDigistring readout;
  // The height of 83 allows a scale of 1, so the digit takes 49 of the 490 pixels and x = 405 is
  // left with the background, black here.
  readout.SetColor(kOff, kOn);
  readout.SetText("8");
  // The upper right vertical sits at x = 40.5 of 49 units.
  EXPECT_EQ(render(readout, {490, 83}).pixel(405, 24), RgbFromColorRef(0));
  // Now each unit is 10 pixels wide and still 1 high, so pixel (405, 24) falls on the lit
  // vertical.
  readout.ModifyDigiStyle(DS_SZ_PROP, 0);
  EXPECT_EQ(render(readout, {490, 83}).pixel(405, 24), RgbFromColorRef(kOn));
}

}  // namespace digistring_test
}  // namespace veyra::widgets
