#include "settings/int_list_p.h"

#include <QStringList>
#include <algorithm>

namespace veyra::settings {

QString formatIntList(const std::vector<int>& list) {
  QString text;
  for (int v : list) text += QString::number(v) + QLatin1Char(' ');
  return text;
}

std::vector<int> parseIntList(const QString& text, int count, int limit) {
  std::vector<int> list(static_cast<std::size_t>(std::clamp(count, 0, limit)), 0);
  const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(tokens.size()));
  for (std::size_t i = 0; i < n; ++i) list[i] = tokens[static_cast<qsizetype>(i)].toInt();
  return list;
}

}  // namespace veyra::settings
