#pragma once
// What the rows' painting shares: display colours of XYZ, the text colour that reads on a
// colour, and the font manager's first font.
#include <QColor>
#include <QFont>
#include <QString>

#include "platform/sys_colors.h"

class QWidget;

namespace veyra::items {

// XYZ through the display conversion, each channel clamped to 0..255 before it is cut to
// 8 bits (an out-of-gamut colour must not wrap), as 0x00BBGGRR.
COLORREF colourRefOfXYZ(const float* xyz);
// White on dark colours (30 R + 59 G + 11 B below 12801), black on light ones.
QColor contrastColour(COLORREF background);
QColor qcolorOf(COLORREF c);
// The font manager's first and second fonts, or the widget's own without one.
QFont firstFont(const QWidget* w);
QFont secondFont(const QWidget* w);
// The first font for a cell, which has no widget: the painter's font without a font manager.
QFont firstFontOr(const QFont& fallback);
// `font` shrunk a pixel at a time (to 6 pixels at least) until `text` is at most `width` wide
// and, for a `height` above 0, a line at most `height` high: the rows place texts for the
// smaller fonts of the older generations, and before, a text wider than its place was cut on both
// sides.
QFont fittedFont(QFont font, const QString& text, int width, int height = 0);
// A colour's values in the colour model of the settings, in that model's format text (single
// texts 220 Lab, 221 RGB, 222 LCh).
QString colourValuesText(const float xyz[3]);
// "PANTONE" for the Pantone books of textiles and fashion ("PANTONE TC", "PANTONE TP",
// "PANTONE FH TC", "PANTONE FH TPX"), any other book name as it is.
QString colorBookBaseName(const QString& book);
// Single text `number` of the text manager; empty without one.
QString singleText(int number);

}  // namespace veyra::items
