// A header row's texts at their anchors, as the preview and the print surface draw them: on a
// narrow page the texts that meet a neighbour are cut to their thirds, at every zoom; on a page
// wide enough they stay whole.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <array>

#include "plugins/print/print_engine/header_row.h"

namespace veyra::test {
namespace header_row_test {
namespace {

using print::FitHeaderRow;
using Row = std::array<QString, 3>;

// The ink of each text drawn alone as the preview draws it: a rectangle of the row's width
// with left, centre or right alignment.
std::array<QRect, 3> inkOf(const Row& row, const QFont& font, int width) {
  static constexpr Qt::Alignment kAlign[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  std::array<QRect, 3> ink;
  for (std::size_t c = 0; c < 3; ++c) {
    if (row[c].isEmpty()) continue;
    // A margin left and right shows ink that runs out of the row.
    const int margin = width;
    QImage image(width + 2 * margin, QFontMetrics(font).height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(margin, 0, width, image.height()), int(kAlign[c] | Qt::AlignTop), row[c]);
    p.end();
    int from = image.width(), to = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 160) {
          from = std::min(from, x - margin);
          to = std::max(to, x - margin);
        }
    if (to >= 0) ink[c] = QRect(from, 0, to - from + 1, 1);
  }
  return ink;
}

TEST(HeaderRow, TextsKeepToTheirCellsAtEveryZoom) {
  const Row rows[] = {
      {QStringLiteral("1/1"), QStringLiteral("D - [[56] 1]"), QStringLiteral("Sequence: Background, 1, 2, 3")},
      {QStringLiteral("30 Dec 2026"), QString(), QStringLiteral("User: root Computer: vm")}};
  // A 10 pt font at 300 dpi on a file printer's page of 60 mm (narrow) and on A4 (wide).
  constexpr int kFontPixels = 37;
  for (double zoom : {0.25, 0.3, 0.5, 1.0}) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(kFontPixels * zoom)));
    const QFontMetricsF m(font);
    for (int pageWidth : {708, 2480}) {
      const int width = int(pageWidth * zoom);
      for (const Row& texts : rows) {
        SCOPED_TRACE(QStringLiteral("zoom %1, page %2, %3").arg(zoom).arg(pageWidth).arg(texts[2]).toStdString());
        const Row fitted = FitHeaderRow(texts, m, 0, width / 2.0, width);
        const std::array<QRect, 3> ink = inkOf(fitted, font, width);
        for (std::size_t c = 0; c < 3; ++c) {
          if (texts[c].isEmpty()) continue;
          ASSERT_FALSE(ink[c].isNull()) << "column " << c << " keeps something of its text";
          EXPECT_GE(ink[c].left(), 0) << "column " << c;
          EXPECT_LT(ink[c].right(), width) << "column " << c;
          for (std::size_t d = c + 1; d < 3; ++d)
            if (!ink[d].isNull()) {
              EXPECT_LT(ink[c].right(), ink[d].left()) << "columns " << c << " and " << d;
            }
        }
        if (pageWidth == 2480) {
          EXPECT_EQ(fitted, texts) << "a wide page keeps every text whole";
        }
      }
    }
  }
}

// A text that meets no neighbour keeps its length even where it is wider than a third.
TEST(HeaderRow, OnlyTextsThatMeetAreCut) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  const QFontMetricsF m(font);
  const QString longText = QStringLiteral("Sequence: Background, 1, 2, 3, 4, 5");
  const double width = m.horizontalAdvance(longText) * 1.5;
  EXPECT_EQ(FitHeaderRow({QString(), QString(), longText}, m, 0, width / 2, width),
            (Row{QString(), QString(), longText}));
  const Row cut = FitHeaderRow({longText, QStringLiteral("x"), longText}, m, 0, width / 2, width);
  EXPECT_EQ(cut[1], QStringLiteral("x"));
  EXPECT_TRUE(cut[0].endsWith(QChar(0x2026))) << cut[0].toStdString();
  EXPECT_TRUE(cut[2].endsWith(QChar(0x2026))) << cut[2].toStdString();
}

}  // namespace
}  // namespace header_row_test
}  // namespace veyra::test
