/*
 * Turns a character into the segment outlines of a readout cell and the mask of those that are
 * lit. Define() picks the cell kind and the mask, then SetMask() builds the full segment list for
 * that kind and style from a few template outlines mirrored into place. The lists are built in
 * mask-bit order, so a segment's position in its list is the bit that lights it; reordering one
 * without the other lights the wrong segments.
 */
#include "digi_char.h"

#include <array>
#include <initializer_list>

namespace veyra::widgets {

namespace {

using T = CDigiSegment::PointType;
constexpr T M = CDigiSegment::kMove, L = CDigiSegment::kLine, C = CDigiSegment::kCurve;

struct Point {
  int x, y;
  T type;
};

// Splits the points into the two parallel lists a CDigiSegment holds: entry i of the types belongs
// to entry i of the points.
CDigiSegment outline(std::initializer_list<Point> points) {
  std::vector<QPoint> xy;
  std::vector<T> types;
  for (const Point& p : points) {
    xy.emplace_back(p.x, p.y);
    types.push_back(p.type);
  }
  return CDigiSegment(std::move(xy), std::move(types));
}

// Segment order: top, upper left, upper right, middle, lower left, lower right, bottom.
constexpr std::array<std::uint16_t, 12> kMasks7 = {0x00, 0x77, 0x24, 0x5D, 0x6D, 0x2E,
                                                   0x6B, 0x7B, 0x25, 0x7F, 0x6F, 0x08};

// Segment order: upper and lower centre verticals at 0 and 5, the diagonals 1 to 4 (upper left,
// upper right, lower left, lower right), middle halves 6 and 7, outer verticals 8, 9, 11, 12
// (upper left, lower left, lower right, upper right), bottom 10, top 13.
constexpr std::array<std::uint16_t, 41> kMasks14 = {
    0x0000, 0x3F00, 0x1800, 0x36C0, 0x3CC0, 0x19C0, 0x2DC0, 0x2FC0, 0x3800, 0x3FC0, 0x3DC0, 0x00C0, 0x3BC0, 0x3CA1,
    0x2700, 0x3C21, 0x27C0, 0x23C0, 0x2F80, 0x1BC0, 0x2421, 0x1E00, 0x0354, 0x0700, 0x1B06, 0x1B12, 0x3F00, 0x33C0,
    0x3F10, 0x33D0, 0x2DC0, 0x2021, 0x1F00, 0x030C, 0x1B18, 0x001E, 0x11E0, 0x240C, 0x00FF, 0x00E1, 0x000C};

// Cell widths in outline units. Mirroring in x also uses kWide, so x becomes 48 - x: the left
// vertical's 4 and 11 become 44 and 37.
constexpr int kWide = 49, kNarrow = 18;

struct Templates7 {
  CDigiSegment horizontal, middle, left, right;
};

// Both sets are built on the first call, whatever the style, and kept for the rest of the run;
// callers copy segments out of them. A curve point at the end of a rounded outline bends back to
// the outline's first point.
const Templates7& templates7(bool smooth) {
  static const Templates7 plain{
      outline({{5, 4, M}, {12, 11, L}, {36, 11, L}, {43, 4, L}}),
      outline({{6, 41, M}, {14, 45, L}, {34, 45, L}, {42, 41, L}, {34, 37, L}, {14, 37, L}}),
      outline({{4, 6, M}, {4, 40, L}, {11, 36, L}, {11, 13, L}}),
      outline({{4, 6, M}, {4, 40, L}, {11, 36, L}, {11, 13, L}}).Mirrored(true, false, kWide)};
  static const Templates7 rounded{
      outline({{8, 4, M}, {40, 4, L}, {43, 6, C}, {36, 11, L}, {12, 11, L}, {5, 6, C}}),
      outline({{10, 37, M}, {38, 37, L}, {43, 41, C}, {38, 45, L}, {10, 45, L}, {5, 41, C}}),
      outline({{4, 9, M}, {6, 5, C}, {11, 13, L}, {11, 36, L}, {4, 40, L}}),
      outline({{44, 9, M}, {44, 40, L}, {37, 36, L}, {37, 13, L}, {42, 5, C}})};
  return smooth ? rounded : plain;
}

struct Templates14 {
  CDigiSegment centre, diagonal, half, outer, top;
};

// Five shapes are enough for all fourteen segments, because each is drawn in one position only and
// segments14() mirrors it into the others.
const Templates14& templates14(bool smooth) {
  static const Templates14 plain{outline({{20, 13, M}, {20, 36, L}, {24, 40, L}, {28, 36, L}, {28, 13, L}}),
                                 outline({{5, 5, M}, {15, 35, L}, {20, 37, L}, {18, 25, L}}),
                                 outline({{6, 41, M}, {14, 45, L}, {18, 45, L}, {22, 41, L}, {18, 37, L}, {14, 37, L}}),
                                 outline({{4, 7, M}, {4, 40, L}, {11, 36, L}, {11, 26, L}}),
                                 outline({{6, 4, M}, {11, 11, L}, {37, 11, L}, {42, 4, L}})};
  static const Templates14 rounded{
      outline({{20, 13, M}, {20, 36, L}, {24, 40, C}, {28, 36, L}, {28, 13, L}, {24, 10, C}}),
      outline({{5, 5, M}, {15, 35, L}, {18, 38, C}, {20, 37, L}, {18, 25, L}, {8, 4, C}}),
      outline({{10, 37, M}, {18, 37, L}, {22, 41, C}, {18, 45, L}, {10, 45, L}, {6, 41, C}}),
      outline({{4, 10, M}, {4, 40, L}, {11, 36, L}, {11, 26, L}, {7, 6, C}}),
      outline({{9, 4, M}, {39, 4, L}, {42, 5, C}, {37, 11, L}, {11, 11, L}, {6, 5, C}})};
  return smooth ? rounded : plain;
}

CDigiSegment mirrored(const CDigiSegment& s, bool inX, bool inY) { return s.Mirrored(inX, inY, kWide); }

std::vector<CDigiSegment> segments7(bool smooth) {
  const Templates7& t = templates7(smooth);
  // Plain cells point-reflect the one vertical; smooth ones mirror the right template.
  const CDigiSegment lowerRight = smooth ? mirrored(t.right, false, true) : mirrored(t.left, true, true);
  // Bits 0 to 6 in this order. The minus has mask 0x08, which is bit 3 and so the middle segment.
  return {t.horizontal,
          t.left,
          t.right,
          t.middle,
          mirrored(t.left, false, true),
          lowerRight,
          mirrored(t.horizontal, false, true)};
}

std::vector<CDigiSegment> segments14(bool smooth) {
  const Templates14& t = templates14(smooth);
  const auto m = mirrored;
  // Bits 0 to 13 in this order. The diagonal template gives bits 1 to 4: its corner (5, 5) goes to
  // (43, 5), (5, 77) and (43, 77) for the other three.
  return {t.centre,
          t.diagonal,
          m(t.diagonal, true, false),
          m(t.diagonal, false, true),
          m(t.diagonal, true, true),
          m(t.centre, false, true),
          t.half,
          m(t.half, true, false),
          t.outer,
          m(t.outer, false, true),
          m(t.top, false, true),
          m(t.outer, true, true),
          m(t.outer, true, false),
          t.top};
}

std::vector<CDigiSegment> segmentsColonDot() {
  const auto square = [](int top) { return outline({{4, top, M}, {4, top + 9, L}, {13, top + 9, L}, {13, top, L}}); };
  // The first two squares cover rows 23 to 32 and 50 to 59, evenly about the middle row 41, and
  // form the colon; the third is the point.
  return {square(23), square(50), square(68)};
}

}  // namespace

// A new cell has its width but no segments until SetMask() is called.
CDigiChar::CDigiChar(Kind kind) : kind_(kind), width_(kind == kColonDot ? kNarrow : kWide) {}

CDigiChar::~CDigiChar() = default;

// Replaces the whole segment list, unlit segments included, since those are drawn too. The narrow
// cell looks the same in either style.
void CDigiChar::SetMask(std::uint16_t mask, unsigned style) {
  mask_ = mask;
  const bool smooth = style & DS_SMOOTH;
  segments_ = kind_ == kSeven ? segments7(smooth) : kind_ == kFourteen ? segments14(smooth) : segmentsColonDot();
}

std::optional<CDigiChar> CDigiChar::Define(char16_t c, unsigned style) {
  // One index serves both mask tables: 0 is the blank, 1 to 10 the digits, 11 the minus. The
  // character 7, for example, has index 8.
  int index = -1;
  if (c == u' ') index = 0;
  if (c >= u'0' && c <= u'9') index = 1 + (c - u'0');
  if (c == u'-') index = 11;
  // Letters have not been looked up yet, so they skip this branch with index -1 and can't reach
  // past the twelve entries of the seven-segment table.
  if (index >= 0 && !(style & DS_STYLE14)) {
    CDigiChar cell(kSeven);
    cell.SetMask(kMasks7[size_t(index)], style);
    return cell;
  }
  // Entries from 12 on exist in the fourteen-segment table only. Only capitals match, so a caller
  // must convert lower case first or gets no cell.
  if (c >= u'A' && c <= u'Z') index = 12 + (c - u'A');
  if (c == u'*') index = 38;
  if (c == u'+') index = 39;
  if (c == u'/') index = 40;
  if (index >= 0) {
    CDigiChar cell(kFourteen);
    cell.SetMask(kMasks14[size_t(index)], style);
    return cell;
  }
  if (c != u'.' && c != u':') return std::nullopt;
  CDigiChar cell(kColonDot);
  // 0x04 lights the lowest square for the point, 0x03 the upper two for the colon.
  cell.SetMask(c == u'.' ? 0x04 : 0x03, style);
  return cell;
}

}  // namespace veyra::widgets
