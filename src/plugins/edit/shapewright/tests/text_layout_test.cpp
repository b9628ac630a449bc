// The text laid out in its frame: breaks against an oracle of word widths, the alignment
// offsets per line, the first line's ascent at the frame's top, and a run without text.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStringList>

#include "plugins/edit/shapewright/text/text_layout.h"
#include "plugins/edit/shapewright/text/vector_text.h"

namespace veyra::shapewright::text_layout_tests {

FontRecord dejaVu() {
  FontRecord f;
  const QString face = QStringLiteral("DejaVu Sans");  // fonts-dejavu-core
  for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
  return f;
}

// The line starts a greedy fill of whole words gives at this width (reference pixels).
std::vector<int> oracleStarts(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  std::vector<int> starts{0};
  QString line;
  int at = 0, lineStart = 0;
  for (const QString& word : text.split(' ')) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      lineStart = at;
      starts.push_back(lineStart);
      line = word;
    } else {
      line = candidate;
    }
    at += int(word.size()) + 1;
  }
  return starts;
}

const QString kText = QStringLiteral("Veyra wraps these words inside a narrow frame of text");

TEST(TextLayout, LinesBreakWhereTheWordWidthsSayAndAlignPerLine) {
  const QFont font = FontFromRecord(dejaVu());
  const double em = 10.0, frame = 60.0, s = em / kReferencePixels;
  const auto near = LayOutLines(kText, font, em, frame, 0);
  const auto starts = oracleStarts(kText, font, frame / s);
  ASSERT_EQ(near.size(), starts.size());
  ASSERT_GT(near.size(), 2u);
  const QFontMetricsF metrics(font);
  for (int alignment : {0, 1, 2, 3}) {
    const auto lines = LayOutLines(kText, font, em, frame, alignment);
    ASSERT_EQ(lines.size(), starts.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].start, starts[i]) << i;
      const double width = metrics.horizontalAdvance(kText.mid(lines[i].start, lines[i].length).trimmed()) * s;
      EXPECT_NEAR(lines[i].width, width, 0.01) << i;
      const double free = frame - lines[i].width;
      const double want = alignment == 1 ? free / 2 : alignment == 2 ? free : 0;  // 3: near
      EXPECT_NEAR(lines[i].x, want, 1e-9) << alignment << " " << i;
      // Qt rounds each line's height to whole reference pixels.
      EXPECT_NEAR(lines[i].baseline, (metrics.ascent() + i * metrics.height()) * s, (i + 1) * s) << i;
    }
  }
}

struct Text : CVectorText {
  using CVectorText::AddShapeToPath;
  void frame(float x0, float y0, float x1, float y1) { data().points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }
};

TEST(TextLayout, TheOutlineHangsFromTheFrameTopAndATextlessRunIsItsFrame) {
  Text* t = new Text;
  t->frame(10, 20, 110, 70);
  EXPECT_EQ(t->layoutRect(), QRectF(10, -70, 100, 50));
  CTextRun run;
  run.text = "Veyra";
  run.size = 10;
  run.setFontRecord(dejaVu());
  CTextRun empty = run;
  empty.text.clear();
  t->setRuns({run, empty}, 0);
  t->setTextOnly("Veyra");
  const QRectF glyphs = t->runPath(0).boundingRect();
  const QFontMetricsF metrics(FontFromRecord(dejaVu()));
  const double s = 10.0 / kReferencePixels;
  EXPECT_GT(glyphs.left(), 10);
  EXPECT_LT(glyphs.right(), 110);
  // The cap height of "V" below the ascent line, the baseline one ascent below the top.
  EXPECT_NEAR(glyphs.bottom(), 70 - (metrics.ascent() - metrics.capHeight()) * s, 0.2);
  // The descender of "y" below the baseline, within the font's descent.
  EXPECT_LT(glyphs.top(), 70 - metrics.ascent() * s);
  EXPECT_GT(glyphs.top(), 70 - (metrics.ascent() + metrics.descent()) * s);
  EXPECT_EQ(t->runPath(1).boundingRect(), QRectF(10, 20, 100, 50));
  QPainterPath shape;
  t->AddShapeToPath(shape);
  EXPECT_EQ(shape.boundingRect(), glyphs);  // the textless run adds nothing to the drawn shape
  t->setTextOnly(QString());
  QPainterPath none;
  t->AddShapeToPath(none);
  EXPECT_TRUE(none.isEmpty());
  t->FinalDestroy();
}

}  // namespace veyra::shapewright::text_layout_tests
