#pragma once
// Numbers of the colour-book exchange files: read at the start of a text (as the readers
// have always taken them) and written in the C form, whatever the locale.
#include <QString>

namespace veyra::colourbooks {

// The decimal integer at the start of the text (after blanks); 0 when it starts otherwise.
long leadingInteger(const QString& text);
// The decimal number at the start of the text (after blanks); 0 when it starts otherwise.
double leadingReal(const QString& text);
// "%f": six places after the point.
QString sixPlaces(double value);

}  // namespace veyra::colourbooks
