#pragma once
// The pictures of the selection options' buttons (resources 249 to 257), 16 by 16 pixels.
#include <QPixmap>

namespace veyra::app::shelldialogs {

// A blank picture for a number that has none.
QPixmap selectionPicture(int resource);

}  // namespace veyra::app::shelldialogs
