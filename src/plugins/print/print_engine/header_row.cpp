#include "header_row.h"

#include <algorithm>

namespace veyra::print {

namespace {

struct Span {
  double from = 0, to = 0;
  bool empty = true;
};

Span spanOf(const QString& text, const QFontMetricsF& m, int column, double left, double centre, double right) {
  if (text.isEmpty()) return {};
  const double w = m.horizontalAdvance(text);
  if (column == 0) return {left, left + w, false};
  if (column == 1) return {centre - w / 2, centre + w / 2, false};
  return {right - w, right, false};
}

bool overlap(const Span& a, const Span& b) { return !a.empty && !b.empty && a.from < b.to && b.from < a.to; }

}  // namespace

std::array<QString, 3> FitHeaderRow(const std::array<QString, 3>& texts, const QFontMetricsF& metrics, double left,
                                    double centre, double right) {
  std::array<Span, 3> spans;
  for (int c = 0; c < 3; ++c) spans[std::size_t(c)] = spanOf(texts[std::size_t(c)], metrics, c, left, centre, right);
  // The middle third around the centre anchor; the outer thirds reach to it. Each is a subset
  // of its text's natural box, so cut texts meet neither each other nor an uncut one.
  const double third = std::max(0.0, right - left) / 3;
  const double width[3] = {std::max(0.0, centre - third / 2 - left), third, std::max(0.0, right - centre - third / 2)};
  std::array<QString, 3> out = texts;
  for (std::size_t c = 0; c < 3; ++c) {
    const bool meets = overlap(spans[c], spans[(c + 1) % 3]) || overlap(spans[c], spans[(c + 2) % 3]);
    if (meets && metrics.horizontalAdvance(texts[c]) > width[c])
      out[c] = metrics.elidedText(texts[c], Qt::ElideRight, width[c]);
  }
  return out;
}

}  // namespace veyra::print
