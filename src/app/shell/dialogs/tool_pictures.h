#pragma once
// The pictures of the selection options' buttons (resources 249 to 257, 16 by 16 pixels) and
// of the vector information's fold buttons (258 unfold all, 259 fold all, 16 by 15).
#include <QPixmap>

namespace veyra::app::shelldialogs {

// A blank picture for a number that has none.
QPixmap selectionPicture(int resource);
QPixmap vectorInfoPicture(int resource);

}  // namespace veyra::app::shelldialogs
