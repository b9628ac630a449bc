#pragma once
// The pages of a calibration print-out typed as a list: "1-3;5" selects pages 1, 2, 3 and 5
// of the 11; a range that runs backwards selects nothing. Blanks are ignored.
#include <QString>
#include <array>

namespace veyra::print::printer_calibration {

inline constexpr int kCalibrationPages = 11;
using PageFlags = std::array<bool, kCalibrationPages>;

// The pages of the list (index 0 is page 1), or false for a list that cannot be read: a page
// outside 1 … 11, an empty item, a "-" without a number before it or after it, any other
// character. In "1-2-3" the last "-" starts the range again (pages 2 and 3).
bool ParsePageList(const QString& text, PageFlags& pages);

}  // namespace veyra::print::printer_calibration
