#include "remaining_time_p.h"

namespace veyra::progress {

namespace {
constexpr int kTextSeconds = 4, kTextMinutes = 5, kTextHours = 6, kTextDayOrMore = 7;
constexpr int kDay = 24 * 3600;

// "%2d": the number right-aligned in two characters.
QString pad2(int n) { return QString::number(n).rightJustified(2, u' '); }
}  // namespace

QString remainingTimeText(int seconds, const std::function<QString(int)>& text) {
  if (seconds >= kDay) return text(kTextDayOrMore);
  const int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  if (h > 0) return pad2(h) + u' ' + text(kTextHours) + u' ' + pad2(m) + u' ' + text(kTextMinutes);
  if (m > 0) return pad2(m) + u' ' + text(kTextMinutes) + u' ' + pad2(s) + u' ' + text(kTextSeconds);
  return pad2(s) + u' ' + text(kTextSeconds);
}

}  // namespace veyra::progress
