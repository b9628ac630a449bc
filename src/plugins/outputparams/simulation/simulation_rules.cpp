/*
 * Derives graph values, spot size texts, entry matches and difference lines purely from the
 * arguments. No state is shared, so the calls need no order.
 */
#include "plugins/outputparams/simulation/simulation_rules.h"

#include <cmath>

namespace veyra::outputparams {

std::vector<unsigned short> simulationGraphValues(const unsigned short* g, int s, int n, bool twoLevel, double level) {
  // A null graph counts as empty whatever s says, so no later branch reads through it.
  const int stored = g ? std::max(s, 0) : 0;
  if (n == 2) {
    if (twoLevel) return {4095};
    return {stored > 0 ? g[stored - 1] : static_cast<unsigned short>(0)};
  }
  const int c = n - 1;
  if (c <= 0) return {};
  std::vector<unsigned short> values(static_cast<size_t>(c), 0);
  if (twoLevel) {
    // On 5 shades at level 50, c is 4 and t is 2: the first two values are 0, the last two 4095.
    const auto t = static_cast<long long>(std::trunc(level * c * 0.01 + 0.5));
    for (int i = 0; i < c; ++i) values[size_t(i)] = i + 1 > t ? 4095 : 0;
    return values;
  }
  if (stored == 0) return values;
  for (int i = 0; i < c; ++i) {
    // Two stored values on 5 shades are read at 0, 0, 1, 1. The product is widened because it
    // could overflow an int.
    const long long at = stored == n ? i + 1 : (static_cast<long long>(i) * stored) / c;
    values[size_t(i)] = at < stored ? g[at] : 0;
  }
  return values;
}

QStringList spotSizeTexts(double resolution, short unitMode) {
  QStringList out;
  if (resolution <= 0) return out;
  for (int i = 1; i <= 8; ++i)
    out << (unitMode == 1 ? QString::asprintf("%.5f", i / resolution)
                          : QString::asprintf("%.3f", i * 25.4 / resolution));
  return out;
}

EntryMatch matchEntry(const QStringList& entries, const QString& stored) {
  if (const int exact = int(entries.indexOf(stored)); exact >= 0) return {exact, true};
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].startsWith(stored, Qt::CaseInsensitive)) return {i, false};
  return {};
}

QString differenceLines(const QString& text, std::uint64_t flags) {
  const QStringList lines = text.split(u'#');
  QStringList shown;
  // A shift by 64 or more is undefined, so lines past the 64th are left out.
  for (int i = 0; i < lines.size() && i < 64; ++i)
    if (flags & (std::uint64_t(1) << i)) shown << lines[i];
  return shown.join(u'\n');
}

}  // namespace veyra::outputparams
