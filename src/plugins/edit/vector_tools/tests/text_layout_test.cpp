// The text laid out in its frame: breaks against an oracle of word widths, the alignment
// offsets per line, the first line's ascent at the frame's top, and a run without text.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStringList>

#include "plugins/edit/vector_tools/text/text_layout.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "testsupport/vector_render_design.h"

namespace veyra::vector_tools::text_layout_tests {

FontRecord withFace(const QString& face) {
  FontRecord f;
  for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
  return f;
}

FontRecord dejaVu() { return withFace(QStringLiteral("DejaVu Sans")); }  // fonts-dejavu-core

// The line starts a greedy fill of whole words gives at this width (reference pixels); a
// word wider than the width stands alone on its line.
std::vector<int> oracleStarts(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  std::vector<int> starts{0};
  QString line;
  int at = 0;
  for (const QString& word : text.split(' ')) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      starts.push_back(at);
      line = word;
    } else {
      line = candidate;
    }
    at += int(word.size()) + 1;
  }
  return starts;
}

const QString kText = QStringLiteral("Veyra wraps these words inside a narrow frame of text");

struct WrapCase {
  const char* name;
  QString face;  // empty: "Arial", which fontconfig gives as Liberation Sans
  QString text;
  double em, frame;  // millimetres
};

// Narrow and wide frames, small and large em sizes, both fonts; a frame narrower than every
// word (a word a line), one wider than the text (one line) and a word wider than the frame.
const WrapCase kWrapCases[] = {
    {"dejavu narrow", QStringLiteral("DejaVu Sans"), kText, 10, 60},
    {"liberation narrow", QString(), kText, 10, 60},
    {"liberation wide", QString(), kText, 4, 120},
    {"dejavu large em", QStringLiteral("DejaVu Sans"), kText, 30, 150},
    {"small em", QStringLiteral("DejaVu Sans"), kText, 0.5, 6},
    {"a word a line", QString(), kText, 10, 1},
    {"one line", QStringLiteral("DejaVu Sans"), kText, 5, 500},
    {"overlong word", QString(), QStringLiteral("a Veyrawrapsthesewordsinsideaframe b c"), 10, 40},
};

TEST(TextLayout, LinesBreakWhereTheWordWidthsSayAndAlignPerLine) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    const QFont font = FontFromRecord(withFace(c.face));
    const double s = c.em / kReferencePixels;
    const auto starts = oracleStarts(c.text, font, c.frame / s);
    const QFontMetricsF metrics(font);
    for (int alignment : {0, 1, 2, 3}) {
      const auto lines = LayOutLines(c.text, font, c.em, c.frame, alignment);
      ASSERT_EQ(lines.size(), starts.size()) << alignment;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, starts[i]) << i;
        const QString words = c.text.mid(lines[i].start, lines[i].length).trimmed();
        EXPECT_NEAR(lines[i].width, metrics.horizontalAdvance(words) * s, 1e-3 * c.em) << i;
        const double free = c.frame - lines[i].width;
        const double want = alignment == 1 ? free / 2 : alignment == 2 ? free : 0;  // 3: near
        EXPECT_NEAR(lines[i].x, want, 1e-9 * c.em) << alignment << " " << i;
        // Qt rounds each line's height to whole reference pixels.
        EXPECT_NEAR(lines[i].baseline, (metrics.ascent() + i * metrics.height()) * s, (i + 1) * s) << i;
      }
    }
  }
}

TEST(TextLayout, TheWrapCasesCoverOneLineManyLinesAndAWordALine) {
  // Guards the table above: its extremes must stay extremes as fonts change.
  const auto count = [](const WrapCase& c) {
    const QFont font = FontFromRecord(withFace(c.face));
    return LayOutLines(c.text, font, c.em, c.frame, 0).size();
  };
  EXPECT_EQ(count(kWrapCases[6]), 1u);
  EXPECT_GT(count(kWrapCases[0]), 2u);
  EXPECT_EQ(count(kWrapCases[5]), std::size_t(kText.count(' ') + 1));
  const auto overlong = LayOutLines(kWrapCases[7].text, FontFromRecord(withFace(QString())), 10, 40, 1);
  ASSERT_GE(overlong.size(), 2u);
  EXPECT_GT(overlong[1].width, 40);
  EXPECT_LT(overlong[1].x, 0);  // centred past both edges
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

// The drawn text of one object as its run, layout and frame change between draws, against a
// fresh object drawn with the same: the outlines kept from earlier draws must not show.
struct DrawnText {
  ComPtr<veyra::test::VectorRenderDesign> design = makeComObject<veyra::test::VectorRenderDesign>();
  Text* text = new Text;
  DrawnText() {
    text->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    text->SetAlgorithm(EditAlgorithm_DrawNormal);
  }
  ~DrawnText() {
    text->Destroy();
    text->FinalDestroy();
  }
  void set(const CTextRun& run, int alignment, float top) {
    text->frame(1, 1, 15, top);
    text->setTextOnly(run.text);
    text->setLayout(alignment, false, true);
    text->setRuns({run}, 0);
  }
  std::vector<unsigned char> draw() {
    constexpr int side = 64;
    std::vector<unsigned char> grey(side * side, 0x10);
    void* buffers[1] = {grey.data()};
    unsigned short model = 1, package = 0;
    unsigned char strength = 0;
    _VectorRenderData data{0, 0, {}, &model, &package, &strength};
    EXPECT_EQ(text->Render(buffers, 1, nullptr, 0, 0, side, side, side, side, 0, 0, side, side, 0, 0, 400, 400, 0,
                           DropKind_None, 1, 1, 0, &data),
              S_OK);
    return grey;
  }
};

TEST(TextLayout, ARedrawnTextFollowsEveryChangeOfItsRunLayoutAndFrame) {
  CTextRun base;
  base.text = "Veyra text";
  base.size = 3;
  base.setFontRecord(dejaVu());
  base.fill = {1, {1}, {0xff}, {std::int32_t(PixmapType_L08Expanded)}};
  struct Change {
    const char* name;
    void (*apply)(CTextRun&, int&, float&);  // run, alignment, frame top
  };
  const Change changes[] = {
      {"text", [](CTextRun& r, int&, float&) { r.text = "Veyra test"; }},
      {"size", [](CTextRun& r, int&, float&) { r.size = 4; }},
      {"font", [](CTextRun& r, int&, float&) { r.setFontRecord(withFace(QStringLiteral("DejaVu Serif"))); }},
      {"bold",
       [](CTextRun& r, int&, float&) {
         FontRecord f = r.fontRecord();
         f.weight = 700;
         r.setFontRecord(f);
       }},
      {"alignment", [](CTextRun&, int& a, float&) { a = 2; }},
      {"frame", [](CTextRun&, int&, float& top) { top = 12; }},
  };
  DrawnText reused;
  reused.set(base, 0, 15);
  const auto first = reused.draw();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    CTextRun run = base;
    int alignment = 0;
    float top = 15;
    c.apply(run, alignment, top);
    reused.set(run, alignment, top);
    DrawnText fresh;
    fresh.set(run, alignment, top);
    const auto drawn = reused.draw();
    EXPECT_EQ(drawn, fresh.draw());
    EXPECT_NE(drawn, first);
    reused.set(base, 0, 15);
    EXPECT_EQ(reused.draw(), first);
  }
}

}  // namespace veyra::vector_tools::text_layout_tests
