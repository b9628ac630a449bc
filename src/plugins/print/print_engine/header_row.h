#pragma once
// One row of the page header: three texts anchored at the row's left edge, centre and right
// edge. On a narrow page (a file printer's page is the print-out itself) the texts would run
// into each other; a text that meets a neighbour is cut to its third of the row instead.
#include <QFontMetricsF>
#include <QString>

#include <array>

namespace veyra::print {

// The row's left, centre and right texts as they are drawn between left and right (the centre
// text centred on centre): a text whose box overlaps another's is elided to its third of the
// row; the others keep their whole length.
std::array<QString, 3> FitHeaderRow(const std::array<QString, 3>& texts, const QFontMetricsF& metrics, double left,
                                    double centre, double right);

}  // namespace veyra::print
