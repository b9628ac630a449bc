#include "funclib/design_utils/patch_list_p.h"

#include <QList>
#include <algorithm>
#include <climits>

namespace veyra::design_utils {

namespace {

// As atoi: leading blanks, a sign, then digits up to the first other character; 0 without
// digits, clamped to the range of an int.
int leadingInt(QStringView s) {
  qsizetype i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  long long value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = std::min<long long>(value * 10 + (s[i].unicode() - u'0'), 1LL + INT_MAX);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void readLine(QStringView line, PatchLevel& level) {
  const qsizetype hash = line.indexOf(u'#');
  if (hash <= 0) return;
  bool lineBeta = false;
  const qsizetype close = line.indexOf(u'#', hash + 1);
  if (close > hash) {
    const QStringView marker = line.mid(hash + 1, close - hash - 1);
    lineBeta = marker.contains(u"BETA");
    const qsizetype open = marker.indexOf(u"BUILD(");
    if (open >= 0) {
      const qsizetype from = open + 6;
      const qsizetype end = marker.indexOf(u')', from);
      if (end >= 0) level.build = marker.mid(from, end - from).toString();
    }
  }
  const QStringView version = line.left(hash);
  const qsizetype slash = version.indexOf(u'/');
  if (slash <= 0) return;
  level.patch = leadingInt(version.mid(slash + 1));
  level.highest = std::max(level.highest, level.patch);
  const qsizetype dot = version.indexOf(u'.');
  if (dot <= 0) return;
  level.major = leadingInt(version.left(dot));
  level.minor = leadingInt(version.mid(dot + 1, 2));
  level.beta = lineBeta;
  level.betaSet = true;
}

}  // namespace

PatchLevel readPatchLevel(const QString& text) {
  PatchLevel level;
  for (QStringView line : QStringView(text).split(u'\n')) readLine(line, level);
  return level;
}

}  // namespace veyra::design_utils
