/*
 * Turns a PrintJobValues into a flat run of bytes and back. WriteSorletts and ReadSorletts walk
 * the same fields in the same order with no names or tags between them, so a field added, moved or
 * retyped in one must change at the same place in the other. The save and load helpers come in
 * pairs for each kind of value, and counts read back pass checkedCount, which throws before the
 * elements are read.
 */
#include "print_job_archive.h"

#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/print/print_engine/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::print {

namespace {

std::uint64_t left(CBinFileArchiver& a) { return a.GetLength() - a.GetPosition(); }

// A count of elements of `size` bytes that the archive still holds.
std::uint32_t checkedCount(CBinFileArchiver& a, std::int64_t count, std::uint64_t size, const char* what) {
  // The sign is tested first because the cast would turn -1 into a huge number. The product is 64
  // bits wide, so no 32-bit count can wrap it: 3 elements of 4 bytes need 12 bytes and throw when
  // 10 are left.
  if (count < 0 || std::uint64_t(count) * size > left(a))
    VEYRA_THROW_TEXT(err::WrongSize, QStringLiteral("The print job's %1 announce %2 entries, more than it holds.")
                                         .arg(QLatin1String(what))
                                         .arg(count));
  return std::uint32_t(count);
}

void saveText(CBinFileArchiver& a, const QString& s) {
  a.SaveValue(std::uint32_t(s.size()));
  a.SaveString_U(s, UINT(s.size()));
}

QString loadText(CBinFileArchiver& a) {
  std::uint32_t n = 0;
  a.LoadValue(n);
  QString s;
  a.LoadString_U(s, checkedCount(a, n, 2, "texts"));
  return s;
}

void saveInts(CBinFileArchiver& a, const int* values, std::size_t n) {
  a.SaveValue(std::int32_t(n));
  for (std::size_t i = 0; i < n; ++i) a.SaveValue(std::int32_t(values[i]));
}

std::vector<int> loadInts(CBinFileArchiver& a, const char* what) {
  std::int32_t n = 0;
  a.LoadValue(n);
  // The check runs before the vector is built, so a damaged count throws instead of reserving
  // memory for it.
  std::vector<int> v(checkedCount(a, n, 4, what));
  for (int& x : v) {
    std::int32_t value = 0;
    a.LoadValue(value);
    x = value;
  }
  return v;
}

// An array whose count must be `expected`.
template <std::size_t N>
std::vector<int> loadFixed(CBinFileArchiver& a, const char* what) {
  std::vector<int> v = loadInts(a, what);
  // Throwing here is what lets ReadSorletts index the cells without a further bounds test.
  if (v.size() != N)
    VEYRA_THROW_TEXT(
        err::WrongSize,
        QStringLiteral("The print job holds %1 %2, not %3.").arg(v.size()).arg(QLatin1String(what)).arg(N));
  return v;
}

int flag(bool on) { return on ? 1 : 0; }
bool loadFlag(CBinFileArchiver& a) {
  std::int32_t v = 0;
  a.LoadValue(v);
  // Only the low byte decides: 1 and 257 read as true, 256 as false.
  return (v & 0xFF) != 0;
}
double loadDouble(CBinFileArchiver& a) {
  double v = 0;
  a.LoadValue(v);
  return v;
}
int loadInt(CBinFileArchiver& a) {
  std::int32_t v = 0;
  a.LoadValue(v);
  return v;
}

}  // namespace

// Doubles must match exactly, and the fonts are compared as raw bytes, so records that differ only
// in unused bytes count as different.
bool PrintJobValues::operator==(const PrintJobValues& o) const {
  return user == o.user && title == o.title && comment == o.comment && logoPath == o.logoPath &&
         fontName == o.fontName && poWidth == o.poWidth && poHeight == o.poHeight && scale == o.scale &&
         startX == o.startX && startY == o.startY && headerMm == o.headerMm && fontFactor == o.fontFactor &&
         colourBlock == o.colourBlock && colourName == o.colourName && meshlow == o.meshlow &&
         printerGamut == o.printerGamut && monitorGamut == o.monitorGamut && header == o.header &&
         onePage == o.onePage && logoOrientation == o.logoOrientation && printerIndex == o.printerIndex &&
         pages == o.pages && colorways == o.colorways && cells == o.cells &&
         std::memcmp(fonts.data(), o.fonts.data(), sizeof fonts) == 0 && colours == o.colours;
}

void WriteSorletts(CBinFileArchiver& a, const PrintJobValues& v) {
  for (const QString* s : {&v.user, &v.title, &v.comment, &v.logoPath, &v.fontName}) saveText(a, *s);
  for (const double d : {v.poWidth, v.poHeight, v.scale, v.startX, v.startY}) a.SaveValue(d);
  // onePage is not among these six; it is the last field of the archive, and ReadSorletts expects
  // it there.
  for (const bool b : {v.colourBlock, v.colourName, v.meshlow, v.printerGamut, v.monitorGamut, v.header})
    a.SaveValue(std::int32_t(flag(b)));
  a.SaveValue(v.headerMm);
  a.SaveValue(std::int32_t(v.logoOrientation));
  a.SaveValue(std::int32_t(v.printerIndex));
  a.SaveValue(v.fontFactor);
  saveInts(a, v.pages.data(), v.pages.size());
  saveInts(a, v.colorways.data(), v.colorways.size());
  // Copied into plain ints so that the cells get the same count and 32-bit elements as the other
  // lists, which loadFixed reads back.
  std::array<int, 9> cells{};
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = int(v.cells[i]);
  saveInts(a, cells.data(), cells.size());
  a.SaveValue(std::int32_t(v.fonts.size()));
  // The records go out as they lie in memory, so a change to FontRecord's layout changes the
  // archive too.
  a.SaveBuffer(reinterpret_cast<const char*>(v.fonts.data()), UINT(sizeof v.fonts));
  a.SaveValue(std::int32_t(v.colours.size()));
  for (const std::uint32_t c : v.colours) a.SaveValue(c);
  a.SaveValue(std::int32_t(flag(v.onePage)));
}

PrintJobValues ReadSorletts(CBinFileArchiver& a) {
  // Rewinding here lets an archive be read straight after it was written, when its position is
  // still at the end.
  a.Seek(0, 0);
  PrintJobValues v;
  for (QString* s : {&v.user, &v.title, &v.comment, &v.logoPath, &v.fontName}) *s = loadText(a);
  for (double* d : {&v.poWidth, &v.poHeight, &v.scale, &v.startX, &v.startY}) *d = loadDouble(a);
  for (bool* b : {&v.colourBlock, &v.colourName, &v.meshlow, &v.printerGamut, &v.monitorGamut, &v.header})
    *b = loadFlag(a);
  v.headerMm = loadDouble(a);
  v.logoOrientation = loadInt(a);
  v.printerIndex = loadInt(a);
  v.fontFactor = loadDouble(a);
  v.pages = loadInts(a, "pages");
  v.colorways = loadInts(a, "colorways");
  const std::vector<int> cells = loadFixed<9>(a, "header cells");
  for (std::size_t i = 0; i < v.cells.size(); ++i) v.cells[i] = _ECustomHeaderTexts(cells[i]);
  std::int32_t fonts = 0;
  a.LoadValue(fonts);
  // checkedCount hands the count back unchanged; it is called for its throw when fewer than three
  // records' bytes are left.
  if (fonts != 3 || checkedCount(a, fonts, kFontRecordSize, "header fonts") != 3)
    VEYRA_THROW_TEXT(err::WrongSize, QStringLiteral("The print job holds %1 header fonts, not 3.").arg(fonts));
  a.LoadBuffer(reinterpret_cast<char*>(v.fonts.data()), UINT(sizeof v.fonts));
  std::int32_t colours = 0;
  a.LoadValue(colours);
  if (colours != 3 || checkedCount(a, colours, 4, "header colours") != 3)
    VEYRA_THROW_TEXT(err::WrongSize, QStringLiteral("The print job holds %1 header colours, not 3.").arg(colours));
  for (std::uint32_t& c : v.colours) a.LoadValue(c);
  v.onePage = loadFlag(a);
  return v;
}

}  // namespace veyra::print
