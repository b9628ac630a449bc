#pragma once
// Fills a text format of the controls with one value: "%d" is the value truncated to an int,
// "%f" and "%.Nf" (N up to 9) the value with six or N decimals, "%%" a percent sign; anything
// else is copied as it stands. Formats come from callers and resources at run time, so no
// printf ever sees them.
#include <QString>

namespace veyra::widgets {

QString formatValue(const QString& format, double value);

}  // namespace veyra::widgets
