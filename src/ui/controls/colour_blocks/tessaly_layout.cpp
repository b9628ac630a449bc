// The colour block view's arithmetic. Pages and the strip compute in floating point as the
// bar always did, so that a page count and a marker match what users saw before.
#include "tessaly_layout.h"

#include <algorithm>
#include <cmath>

namespace veyra::controls::colour_blocks {

// The division drops the remainder: a client of 504 by 304 with 5 columns and 6 rows gives blocks
// of 100 by 50. If either side comes out below one pixel, both become 0, which is the state
// hitBlock tests for.
BlockSize blockSize(int clientWidth, int clientHeight, int rows, int columns) {
  if (rows < 1 || columns < 1) return {};
  BlockSize b{(clientWidth - 4) / columns, (clientHeight - 4) / rows};
  if (b.width <= 0 || b.height <= 0) return {};
  return b;
}

// Both steps truncate before the clamp: a shorter side of 130 gives 21, then 16. A side of 50
// gives 8, then 6, and is raised to 12.
int textHeight(BlockSize b) {
  const int s = std::min(b.width, b.height);
  int f = static_cast<int>(s * 0.16666666666666666);
  f = static_cast<int>(f - f * 0.2);
  return std::clamp(f, 12, 30);
}

int fontTenths(int f) { return static_cast<int>(f * 5.669291338582677); }

// Blocks are numbered down each column, so the column counts in whole rows. With blocks of 100 by
// 50, 6 rows and scroll 200, the point (130, 70) is row 1 of column 3, block 19. The list's length
// is not known here, so the number may lie past its end.
long hitBlock(int x, int y, int scroll, BlockSize b, int rows) {
  if (b.width <= 0 || b.height <= 0 || rows < 1 || x < 0 || y < 0) return -1;
  const int row = y / b.height;
  // Below the last row lies the frame, not the next column's first block.
  if (row >= rows) return -1;
  return long((x + scroll) / b.width) * rows + row;
}

// Rounds up: 13 entries in 6 rows fill 3 columns.
int columnsFilled(long count, int rows) { return count <= 0 || rows < 1 ? 0 : int((count + rows - 1) / rows); }

int pageCount(int total, int perPage) {
  if (perPage < 1) return 0;
  const double q = double(total) / perPage;
  const int whole = static_cast<int>(q);
  return whole + (q != whole ? 1 : 0);
}

int pageOf(int first, int perPage) { return perPage < 1 ? 1 : first / perPage + 1; }

// Keeps to whole pages: 11 columns at 5 a page give 10, and 10 columns give 5. clampToEnd instead
// fills the last view, giving 6 for those 11 columns.
int lastPageStart(int total, int perPage) {
  if (perPage < 1) return 0;
  const double m = double(total) / perPage;
  const int o = static_cast<int>(m);
  return std::max(0, (m == o ? o - 1 : o) * perPage);
}

int clampToEnd(int first, int total, int page) { return total < page + first ? std::max(0, total - page) : first; }

// Scales the first block's number to strip pixels, then adds the left arrow's width. With 6 rows,
// first column 5, 60 entries and width 210, block 30 at half an entry a pixel lands at 60 + 20 =
// 80.
int markerPos(int rows, int first, long count, int width) {
  if (count <= 0) return 0;
  if (width <= kStripMargin) return kArrowWidth;
  return static_cast<int>(rows * first / (double(count) / (width - kStripMargin)) + 20.0);
}

// The inverse of markerPos: x 80 with those same numbers gives entry 30, column 5.
int columnUnder(int x, long count, int width, int rows) {
  if (width <= kStripMargin || rows < 1) return -1;
  return static_cast<int>(double(count) / (width - kStripMargin) * (x - kArrowWidth)) / rows;
}

std::vector<std::uint32_t> stripColours(const std::vector<ColorEntry>& list, int width) {
  const int length = width - kStripMargin;
  if (length <= 0) return {};
  std::vector<std::uint32_t> out(std::size_t(length), kEmptyStripColour);
  if (list.empty()) return out;
  const double perPixel = double(list.size()) / length;
  // Short lists blend over more pixels: 10 entries on 200 pixels take 4 samples, and longer lists
  // take at least 3.
  const int samples = std::max(3, static_cast<int>((1 / perPixel) * 0.2));
  for (int i = 0; i < length; ++i) {
    std::uint32_t sum[3] = {};
    std::uint32_t n = 0;
    // Averages the pixel with its left neighbours, which softens the step between two entries. The
    // pixel itself always counts, so n is at least 1 in the divisions below, even at the left
    // edge.
    for (int d = i; d >= 0 && n < std::uint32_t(samples); --d, ++n) {
      const std::uint32_t c = list[std::size_t(d * perPixel)].displayColour;
      sum[0] += c & 0xFF, sum[1] += (c >> 8) & 0xFF, sum[2] += (c >> 16) & 0xFF;
    }
    out[std::size_t(i)] = sum[0] / n | (sum[1] / n) << 8 | (sum[2] / n) << 16;
  }
  return out;
}

QString colorBookBaseName(const QString& book) {
  static const QString series[] = {QStringLiteral("PANTONE TC"), QStringLiteral("PANTONE TP"),
                                   QStringLiteral("PANTONE FH TC"), QStringLiteral("PANTONE FH TPX")};
  for (const QString& s : series)
    if (book == s) return QStringLiteral("PANTONE");
  return book;
}

QString normalizeColorBookPrefix(const QString& name) {
  QString out = name;
  for (const char* p : {"PANTONE FH TC:", "PANTONE FH TP:", "PANTONE TC:", "PANTONE TP:"})
    out.replace(QLatin1String(p), QLatin1String("PANTONE:"));
  return out;
}

// On false, before and after are left untouched.
bool splitAtOneColon(const QString& name, QString& before, QString& after) {
  const qsizetype at = name.indexOf(u':');
  if (at < 0 || at != name.lastIndexOf(u':')) return false;
  before = name.left(at);
  after = name.mid(at + 1);
  return true;
}

std::pair<QString, QString> nameLines(const ColorEntry& e) {
  QString line2 = drag::readText(e.label);
  QString line1 = colorBookBaseName(drag::readText(e.bookName));
  if (line1 == QLatin1String("Clipboard")) line1.clear();
  QString before, after;
  // A prefix in the label wins over the entry's book name: "PANTONE TC:18-1142" gives "PANTONE"
  // and "18-1142".
  if (splitAtOneColon(line2, before, after)) return {colorBookBaseName(before), after};
  if (line1.isEmpty() || !line1.toUpper().contains(QLatin1String("PANTONE"))) line1.clear();
  return {line1, line2};
}

}  // namespace veyra::controls::colour_blocks
