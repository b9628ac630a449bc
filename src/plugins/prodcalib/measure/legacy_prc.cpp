/*
 * Turns the bytes of a calibration text file into PrcValues in one forward pass. The bytes are cut
 * into lines first; a Reader then walks them with a single cursor, and a recognised key line makes
 * it pull the following line as that key's values. Small parsers turn the leading part of each
 * piece of text into a number or into nothing, and nothing leaves the field as it was. A key that
 * occurs again overwrites the earlier values.
 */
#include "legacy_prc.h"

#include <QList>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/codepage.h"

namespace veyra::prodcalib::legacy {
namespace {

using Lines = QList<QByteArray>;

Lines splitLines(const QByteArray& bytes) {
  Lines lines = bytes.split('\n');
  // A closing line feed leaves one empty piece after it, which is not a line: "a\r\nb\n" gives "a"
  // and "b". Empty input gives no lines at all.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// A key counts only after the line's first character.
bool hasKey(const QByteArray& line, const char* key) { return line.indexOf(key, 1) > 0; }

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\n\v\f\r", s.front()) != nullptr) s.remove_prefix(1);
  return s;
}

std::optional<float> leadingFloat(std::string_view s) {
  s = skipBlanks(s);
  // from_chars takes a minus sign but no plus, so the plus is removed by hand. It also ignores the
  // locale and stops at the first foreign character: "12.5 %" gives 12.5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return v;
}

// The sign is split off because the digits are read as unsigned. Digits too large for 64 bits
// count as all ones, and the mask then leaves the largest long long, so the negation below cannot
// overflow.
std::optional<long long> leadingInteger(std::string_view s) {
  s = skipBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  unsigned long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end == s.data()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) v = ~0ull;
  const auto value = static_cast<long long>(v & 0x7FFFFFFFFFFFFFFFull);
  return negative ? -value : value;
}

std::optional<int> leadingInt(std::string_view s) {
  const auto v = leadingInteger(s);
  if (!v) return std::nullopt;
  // Keeps the low 32 bits, so 4294967297 becomes 1 instead of failing.
  return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(*v)));
}

// "%hu": the value taken modulo 65536, as the C library stores it.
std::optional<std::uint16_t> leadingUnsignedShort(std::string_view s) {
  const auto v = leadingInteger(s);
  if (!v) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(*v));
}

// The values of a line: split at single spaces, the last one the rest of the line.
template <size_t N>
std::array<std::string_view, N> valuesOf(const QByteArray& line) {
  // The views point into the line's own bytes and hold only as long as that line is unchanged;
  // callers finish with them before the next call of next().
  std::array<std::string_view, N> v{};
  std::string_view rest(line.constData(), size_t(line.size()));
  for (size_t k = 0; k < N; ++k) {
    if (k + 1 == N) {
      // Surplus text stays with the last value and is ignored by the number parsers: "10 20 30 40
      // 50" read as four values ends in "40 50", which parses as 40.
      v[k] = rest;
      break;
    }
    const size_t space = rest.find(' ');
    v[k] = rest.substr(0, space);
    // Only one space is skipped, so two in a row produce an empty value. A line that runs out
    // early leaves the remaining values empty too, and their fields stay untouched.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return v;
}

void setFloat(std::optional<float>& out, std::string_view text) {
  if (const auto v = leadingFloat(text)) out = v;
}

// 0 and 1 share a mode. An unknown number gives nothing, and the caller then keeps the mode it
// had.
std::optional<_ERasterMode> rasterModeOf(int n) {
  switch (n) {
    case 0:
    case 1: return RasterMode_ChessBoard;
    case 2: return RasterMode_CrossLine;
    case 3: return RasterMode_Random;
    case 4: return RasterMode_Hexagon;
    case 5: return RasterMode_2Level;
    case 6: return RasterMode_Circle;
    default: return std::nullopt;
  }
}

QString textOf(const QByteArray& bytes) {
  // Bytes the Windows-1252 conversion refuses are read as Latin-1, so a name is always produced.
  if (const auto t = fromWindows1252(bytes)) return *t;
  return QString::fromLatin1(bytes);
}

class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : lines_(splitLines(bytes)) {}

  PrcValues run() {
    while (next()) {
      // Both groups run on each turn, but the first may have moved line_ on to its value line. The
      // second group then tests that value line for its own keys.
      firstGroup();
      secondGroup();
    }
    return values_;
  }

 private:
  // The one place where the cursor moves. At the end of the file line_ keeps the last line read.
  bool next() {
    if (at_ >= lines_.size()) return false;
    line_ = lines_[at_++];
    return true;
  }

  void firstGroup() {
    if (hasKey(line_, "min.device")) {
      if (!next()) return;
      const auto v = valuesOf<4>(line_);
      setFloat(values_.minDevice, v[0]);
      setFloat(values_.maxDevice, v[1]);
      setFloat(values_.minDensity, v[2]);
      setFloat(values_.maxDensity, v[3]);
    } else if (hasKey(line_, "Rastersize")) {
      if (!next()) return;
      const auto v = valuesOf<2>(line_);
      // The angle comes first on this line, although the key names the size.
      setFloat(values_.rasterAngle, v[0]);
      setFloat(values_.rasterSize, v[1]);
    } else if (hasKey(line_, "fixed")) {
      if (!next()) return;
      if (const auto n = leadingInt(valuesOf<1>(line_)[0])) values_.approved = n;
    } else if (hasKey(line_, "Rastermode")) {
      if (!next()) return;
      if (const auto n = leadingInt(valuesOf<1>(line_)[0]))
        if (const auto mode = rasterModeOf(*n)) values_.rasterMode = mode;
    } else if (hasKey(line_, "Rastercorrection")) {
      if (!next()) return;
      if (const auto n = leadingInt(valuesOf<1>(line_)[0]))
        values_.rasterCorr = *n == 2 ? RasterCorr_Raster : static_cast<_ERasterCorr>(*n);
    }
  }

  void secondGroup() {
    if (hasKey(line_, "HRes")) {
      if (!next()) return;
      const auto v = valuesOf<3>(line_);
      setFloat(values_.rasterLevel, v[0]);
      setFloat(values_.hres, v[1]);
      setFloat(values_.vres, v[2]);
    } else if (hasKey(line_, "Mesh")) {
      if (next()) values_.mesh = textOf(line_);
    } else if (hasKey(line_, "Screentype")) {
      if (!next()) return;
      if (const auto n = leadingInt(valuesOf<1>(line_)[0])) values_.screenType = n;
    } else if (hasKey(line_, "OutputDevice")) {
      if (!next()) return;
      if (const auto n = leadingInt(valuesOf<1>(line_)[0])) {
        // The number is kept whatever it is; only 0 and 1 also get a text, and others clear it.
        values_.deviceKind = n;
        values_.deviceKindText = *n == 0   ? QStringLiteral("None Endless")
                                 : *n == 1 ? QStringLiteral("Endless")
                                           : QString();
      }
    } else if (hasKey(line_, "open raster")) {
      readTable();
    }
  }

  void readTable() {
    // The order of the lines decides the position. The text before the first space is skipped
    // unread, so "17 203" as the first line stores 203 at position 0; a line without a space is
    // the value itself. A line that does not parse still uses up its position and leaves the entry
    // as it was.
    for (size_t i = 0; i < values_.table.size(); ++i) {
      if (!next()) return;
      const qsizetype space = line_.indexOf(' ');
      const QByteArray text = space < 0 ? line_ : line_.mid(space + 1);
      if (const auto v = leadingUnsignedShort(std::string_view(text.constData(), size_t(text.size()))))
        values_.table[i] = *v;
    }
    // Reached only after all 255 lines were there; a file that ends inside the block returns above
    // without setting the flag.
    values_.tableComplete = true;
  }

  Lines lines_;
  qsizetype at_ = 0;
  QByteArray line_;
  PrcValues values_;
};

}  // namespace

PrcValues readPrc(const QByteArray& bytes) { return Reader(bytes).run(); }

QString nameOfTitle(const QString& title) {
  const qsizetype dot = title.indexOf(QLatin1Char('.'));
  // "Proof.v2.prc" gives "Proof"; a title that begins with a full stop gives an empty name.
  return dot < 0 ? title : title.left(dot);
}

}  // namespace veyra::prodcalib::legacy
