/*
 * Keeps the colour for GetTextColor() and recolours the label by changing WindowText in a copy of
 * its palette.
 */
#include "color_static_st.h"

#include <QPalette>

namespace veyra::widgets {

void CColorStaticST::SetTextColor(COLORREF colour) {
  colour_ = colour;
  QPalette shades = palette();
  shades.setColor(QPalette::WindowText,
                  QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
  setPalette(shades);
}

}  // namespace veyra::widgets
