#pragma once
// The remaining time as the progress display shows it: " 1 h  2 min", "59 sec", or the
// text for a day or more.
#include <QString>
#include <functional>

namespace veyra::progress {

// text(n) gives single text n (units and the day text).
QString remainingTimeText(int seconds, const std::function<QString(int)>& text);

}  // namespace veyra::progress
