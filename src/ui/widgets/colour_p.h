#pragma once
// The QColor of a COLORREF, for the painters of this library.
#include <QColor>

#include "funclib/pixel_maths/colorref.h"
#include "platform/sys_colors.h"

namespace veyra::widgets {

inline QColor qcolour(COLORREF c) { return QColor::fromRgb(RgbFromColorRef(c)); }

}  // namespace veyra::widgets
