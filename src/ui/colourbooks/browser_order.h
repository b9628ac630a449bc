#pragma once
// The browser's orders and searches over its colours: the three comparisons of sort orders 2
// to 4 (lightness, chroma and hue buckets, or the numbered fields of PANTONE books), finding
// a colour by name, and the nearest neighbour in lightness, chroma or hue (or in a numbered
// field).
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

#include "framework/interfaces/color_set.h"

namespace veyra::swatchery {

// Upper-cased, the name holds "PANTONE".
bool numberedName(const QString& name);
// A sign and the leading digits after optional blanks, as wcstol reads them; 0 without digits.
long leadingNumber(QStringView text);
// The next number of a colour name "book-N": one past the largest N read (leadingNumber)
// from the names holding "book-" anywhere, from the prefix's length on; 1 when none does.
long nextColourNumber(const QList<_structColor>& colours, const QString& book);
// Field 0, 1 or 2 of a numbered colour name: its characters 0-1, 3-4 or 5-6.
int numberField(const QString& colourName, int field);

// Buckets of the comparisons: (trunc(x + 0.5) / 10) * 10 and (trunc(x + 0.5) / 64) * 64.
int lightnessBucket(double x);
int hueBucket(double x);

// Sorts the colours for order 2 (A), 3 (B) or 4 (C); other orders leave them. Equal keys keep
// their order. The numbered comparison applies when every colour's set name is numbered.
void sortColours(QList<_structColor>& colours, int order);

// The index of the next colour name holding text (ignoring case) or equal to it (exact),
// from behind the selected one (-1: none), backwards when asked, wrapping, the selected one
// last; -1 when none matches or text is empty.
long findColour(const std::vector<QString>& names, long selected, const QString& text, bool exact, bool backward);

// The entry nearest to entry s (squared Lab distance below 100000, ties the earlier) among
// those whose LCh channel (0 L, 1 C, 2 h) is strictly larger (direction 0) or smaller (1);
// s itself when there is none.
long nearestNeighbour(const std::vector<std::array<float, 3>>& labs, long s, int channel, int direction);
// In a numbered book: among the entries whose two other fields equal those of s, the nearest
// field value strictly smaller (direction 0, above 0) or larger (1, below 100); s when none.
long numberedNeighbour(const std::vector<QString>& names, long s, int field, int direction);

}  // namespace veyra::swatchery
