#pragma once
// Numbers in the text of a field, read the way the dialogs always have (C runtime rules in
// the C locale) and written the same way, whatever the user's locale: "." is the decimal
// point, leading blanks and a sign are taken, then the longest numeric prefix ("12abc" is 12).
#include <QString>

namespace veyra::widgets {

// The integer prefix; past the int range the nearest limit (the C runtime leaves it undefined).
int textToInt(const QString& text);
// The decimal prefix (digits, one ".", an exponent); 0 without one. Never NaN; a prefix too
// large gives an infinity, which every clamp turns into a bound.
double textToDouble(const QString& text);
// x with the given digits behind the point ("%.<decimals>f").
QString fixedText(double x, int decimals);

}  // namespace veyra::widgets
