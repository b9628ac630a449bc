#pragma once
// How the input handlers draw their interactive outlines: in the colour and line style of
// the cursor settings; the stippled style is drawn solid white first, then dashed (dash 2,
// gap 4) in the colour, any other style solid. Lines leave out their last pixel as GDI's do.
#include <QPainter>
#include <functional>

namespace veyra::input {

struct OutlineLook {
  unsigned int colour = 0;  // 0x00BBGGRR
  int style = 6;            // a Windows pen style: 2 stippled, anything else solid
};

// The cursor settings' look; solid black when they cannot be read.
OutlineLook currentOutlineLook();
// Runs draw once with the look's pen, or twice for the stippled style.
void strokeOutline(QPainter& p, const OutlineLook& look, const std::function<void()>& draw);
// A solid one-pixel pen of a COLORREF.
QPen solidPen(unsigned int colorref);
// From a towards b without the end pixel, in the painter's pen.
void outlineLine(QPainter& p, QPoint a, QPoint b);

}  // namespace veyra::input
