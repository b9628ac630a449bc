/*
 * Turns filter text into description and pattern pairs and derives from them what a file dialog
 * needs. parseFilterText builds the list, and the name filters, positions and the combined entry
 * are computed from it without changing it. Positions count from 1, so 0 is free to mean "not
 * found". The remaining functions work on plain names and texts and keep no state.
 */
#include "ui/selection/file_types.h"

#include <algorithm>

namespace veyra::selection {

QList<FileType> parseFilterText(const QString& text) {
  QString plain = text;
  plain.remove(u'#');
  QStringList lines = plain.split(u'\n');
  // Splitting gives at least one piece even for an empty text, so there is one to remove.
  // "A\n*.a\n\n\n" leaves "A", "*.a" and two empty lines, which end the loop below.
  lines.removeLast();  // what follows the last line feed is no line of its own
  QList<FileType> types;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i].isEmpty() && lines[i + 1].isEmpty()) break;  // the ending empty pair
    types.push_back({lines[i], lines[i + 1]});
  }
  return types;
}

QString nameFilterOf(const FileType& type) {
  QString description = type.description.trimmed();
  if (description.endsWith(u')')) {
    const qsizetype open = description.lastIndexOf(u'(');
    if (open >= 0) description = description.left(open).trimmed();
  }
  QStringList patterns = type.pattern.split(u';', Qt::SkipEmptyParts);
  for (QString& p : patterns) p = p.trimmed();
  // Both texts go into one arg call, so a "%1" or "%2" inside a description is not taken for a
  // placeholder.
  return QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
}

QStringList nameFiltersOf(const QList<FileType>& types) {
  QStringList filters;
  for (const FileType& t : types) filters << nameFilterOf(t);
  return filters;
}

int typeIndexOf(const QList<FileType>& types, const QString& pattern) {
  for (qsizetype i = 0; i < types.size(); ++i)
    if (types[i].pattern == pattern) return static_cast<int>(i + 1);
  // patternAt returns an empty text for this position after the last type, so an empty pattern
  // survives the way there and back.
  return pattern.isEmpty() ? static_cast<int>(types.size() + 1) : 0;
}

QString patternAt(const QList<FileType>& types, int position) {
  return position >= 1 && position <= types.size() ? types[position - 1].pattern : QString();
}

QString extensionOfDescription(const QString& description) {
  const qsizetype star = description.indexOf(u'*');
  if (star < 0) return {};
  const qsizetype close = description.indexOf(u')', star);
  if (close < 0) return {};
  return description.mid(star + 1, close - star - 1);
}

// With the pattern "*.tif;*.tiff" the name "a" becomes "a.tif".
QString withTypeExtension(const QString& name, const QString& pattern) {
  // A type of several patterns gives its first.
  QString extension = pattern.section(u';', 0, 0).trimmed();
  extension.remove(u'*');
  // "*" and "*.*" name no extension of their own.
  if (extension.isEmpty() || extension == QStringLiteral(".")) return name;
  return name.contains(extension) ? name : name + extension;
}

FileType allSupportedType(const QString& allText, const QList<FileType>& types) {
  const qsizetype open = allText.indexOf(u'(');
  // Cutting at open - 1 also drops the blank before the bracket: "All (*.x)" gives "All". A
  // bracket at position 0 leaves the text whole.
  const QString description = open > 0 ? allText.left(open - 1) : allText;
  QStringList patterns;
  for (const FileType& t : types) patterns << t.pattern;
  patterns << QStringLiteral("*.ziz");
  return {description, patterns.join(u';')};
}

// "a/b.tif|c/d.tif|" gives "c": one closing bar is dropped before the last name is taken. A name
// without a slash gives an empty text, which differs from no value.
std::optional<QString> rememberedFolder(const QString& result) {
  if (result.isEmpty()) return std::nullopt;
  QString last = result.endsWith(u'|') ? result.chopped(1) : result;
  last = last.mid(last.lastIndexOf(u'|') + 1);
  const qsizetype slash = last.lastIndexOf(u'/');
  return slash < 0 ? QString() : last.left(slash);
}

QStringList orderedNames(QStringList names, bool combine) {
  if (combine && names.size() >= 2)
    std::ranges::sort(names, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  return names;
}

}  // namespace veyra::selection
