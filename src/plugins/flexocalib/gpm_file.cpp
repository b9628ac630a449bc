#include "gpm_file.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <algorithm>

#include "error_numbers.h"
#include "flexo_curve.h"
#include "framework/veyra_exception.h"
#include "ui/controls/graph/curve_files.h"

namespace veyra::flexocalib {

namespace {

// A line's first bytes decide its value; the rest of a long line is skipped unread.
constexpr qint64 kLineHead = 64;
constexpr long long kSaturated = 1000000000LL;

// The leading integer of a line (blanks and one sign allowed before the digits), saturated
// far above any depth; 0 without digits.
long long leadingInteger(const QByteArray& line) {
  int i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long long v = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) v = std::min(v * 10 + (line[i] - '0'), kSaturated);
  return negative ? -v : v;
}

// The head of the next line; false at the end of the device.
bool nextLine(QIODevice& in, QByteArray& head) {
  if (in.atEnd()) return false;
  head = in.readLine(kLineHead);
  if (head.isEmpty() && in.atEnd()) return false;
  bool ended = head.endsWith('\n');
  while (!ended && !in.atEnd()) {
    const QByteArray rest = in.readLine(kLineHead);
    if (rest.isEmpty()) break;
    ended = rest.endsWith('\n');
  }
  return true;
}

}  // namespace

void writeGpmFile(const QString& path, const unsigned short* values, int n) {
  if (!values || n < 1) VEYRA_THROW(CVeyraException::Unexpected);
  // The graph presets' export writes the same file.
  const QByteArray text = controls::graph::exportTextCurve(std::vector<int>(values, values + n), n, 1, true);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    VEYRA_THROW_TEXT(err::FileWriteFailed, path + QStringLiteral(": ") + file.errorString());
  if (file.write(text) != text.size() || !file.commit())
    VEYRA_THROW_TEXT(err::FileWriteFailed, path + QStringLiteral(": ") + file.errorString());
}

std::vector<int> readGpm(QIODevice& in, const QString& name) {
  std::vector<int> values(kCurveSize, 0);
  QByteArray head;
  for (int i = 0; i < kCurveSize && nextLine(in, head); ++i) {
    const long long v = leadingInteger(head);
    if (v < 0 || v > kDepthTop)
      VEYRA_THROW_TEXT(
          err::GpmValueOutOfRange,
          QStringLiteral("%1, line %2: the depth %3 lies outside 0 to %4").arg(name).arg(i + 1).arg(v).arg(kDepthTop));
    values[size_t(i)] = int(v);
  }
  return values;
}

std::vector<int> readGpmFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(err::FileOpenFailed, path + QStringLiteral(": ") + file.errorString());
  return readGpm(file, path);
}

}  // namespace veyra::flexocalib
