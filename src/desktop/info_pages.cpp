/*
 * Formats design facts as text pages, one line per value. Both pages go through line(), which sets
 * the blanks and the closing newline; dataPage first settles number format and unit names, then
 * joins the same five lines whatever the unit.
 */
#include "desktop/info_pages.h"

#include "desktop/info_tip.h"

namespace veyra::desktop {

namespace {

QString line(const char* label, const QString& value, const QString& unit = {}) {
  QString text = QLatin1String(label) + QLatin1Char(' ') + value;
  if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
  return text + QLatin1Char('\n');
}

}  // namespace

QString commentsPage(const DesignFacts& facts) {
  // Paired with the comments by index, so facts.comments must not hold more entries than there are
  // labels here.
  static const char* const labels[] = {"Order:", "Design:", "Customer:", "Date:", "Remarks:", "Comment:"};
  QString page;
  for (std::size_t i = 0; i < facts.comments.size(); ++i) page += line(labels[i], facts.comments[i]);
  return page;
}

QString dataPage(const DesignSize& s, int unit) {
  QString w, h, d, rx, ry, lengthUnit, resUnit;
  const auto fixed = [](double v) { return QString::asprintf("%.2f", v); };
  if (unit == LengthUnit_Pixel) {
    // Pads to two places: a width of 5 becomes " 5" and the line reads "Width:  5 Pixel".
    w = QString::asprintf("%2d", int(s.widthPx));
    h = QString::asprintf("%2d", int(s.heightPx));
    d = QString::asprintf("%2d", s.dropPx);
    lengthUnit = QStringLiteral("Pixel");
  } else if (unit == LengthUnit_Millimetre || unit == LengthUnit_Inch) {
    const double f = unit == LengthUnit_Inch ? kInchPerMm : 1.0;
    w = fixed(s.widthMm * f);
    h = fixed(s.heightMm * f);
    d = fixed(s.dropMm * f);
    lengthUnit = unit == LengthUnit_Inch ? QStringLiteral("inch") : QStringLiteral("mm");
  }
  // An empty lengthUnit marks an unknown unit. The resolution stays in p/mm even for inches, where
  // sizeLines gives dpi.
  if (!lengthUnit.isEmpty()) {
    rx = fixed(s.resX);
    ry = fixed(s.resY);
    resUnit = QStringLiteral("p/mm");
  }
  return line("Width:", w, lengthUnit) + line("Height:", h, lengthUnit) + line("Drop:", d, lengthUnit) +
         line("Res X:", rx, resUnit) + line("Res Y:", ry, resUnit);
}

}  // namespace veyra::desktop
