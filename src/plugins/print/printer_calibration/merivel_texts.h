#pragma once
// The printer calibration dialog's own texts (menus, tool tips, the print dialog's labels) and
// the numbers of the text manager's messages it asks.
#include <QString>

namespace veyra::print::printer_calibration {

namespace msg {
inline constexpr int SaveChanges = 3;           // question: save the calibration "%s" first?
inline constexpr int GamutTable = 31;           // question: give "%s" the gamut table now?
inline constexpr int InkProfileTakesTime = 44;  // information: the 8-ink profile takes a while
}  // namespace msg

// The page list that cannot be read.
inline constexpr int kTextBadPageList = 62587;

// The text of a command or string number; a tool tip is the part after the line feed.
QString MerivelText(int id);

}  // namespace veyra::print::printer_calibration
