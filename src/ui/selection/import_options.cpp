#include "ui/selection/import_options.h"

namespace veyra::selection {
namespace {

// The position of the digit of the entry of `extension`, -1 when none. Entries are read from
// the start; an entry that does not read as "text blank digit" ends the reading.
qsizetype digitOf(const QString& stored, const QString& extension) {
  qsizetype pos = 0;
  while (pos < stored.size()) {
    const qsizetype blank = stored.indexOf(u' ', pos);
    if (blank <= pos || blank + 1 >= stored.size()) return -1;
    const QChar digit = stored[blank + 1];
    if (digit != u'0' && digit != u'1') return -1;
    if (QStringView(stored).mid(pos, blank - pos) == extension) return blank + 1;
    pos = blank + 2;
  }
  return -1;
}

}  // namespace

std::optional<QString> optionExtension(const QString& path) {
  QString name = path;
  name.remove(u'"');
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return std::nullopt;
  const QString extension = name.mid(dot + 1).toLower();
  if (extension.isEmpty() || extension == QStringLiteral("ziz") || extension.contains(u' ') || extension.contains(u'/'))
    return std::nullopt;
  return extension;
}

std::optional<bool> storedOption(const QString& stored, const QString& extension) {
  const qsizetype digit = digitOf(stored, extension.toLower());
  if (digit < 0) return std::nullopt;
  return stored[digit] != u'0';
}

QString withOption(const QString& stored, const QString& extension, bool on) {
  const QChar digit = on ? u'1' : u'0';
  QString out = stored;
  const qsizetype at = digitOf(stored, extension.toLower());
  if (at >= 0) {
    out[at] = digit;
    return out;
  }
  return out + extension.toLower() + u' ' + digit;
}

}  // namespace veyra::selection
