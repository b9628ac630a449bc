// The text drawn through the shared rendering: its outline blends into the run's model, and
// nothing is drawn while no run has a model, whatever the object's own lists hold.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "framework/interfaces/renderer.h"
#include "plugins/edit/vector_tools/text/text_layout.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "testsupport/vector_render_design.h"

namespace veyra::vector_tools::text_render_tests {

using L08 = unsigned char;
constexpr int kSide = 64;

struct Text : CVectorText {
  void frame(float x0, float y0, float x1, float y1) { data().points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }
};

CTextRun dejaVuRun() {
  CTextRun r;
  r.text = "Veyra";
  r.size = 5;
  FontRecord f;
  const QString face = QStringLiteral("DejaVu Sans");
  for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
  r.setFontRecord(f);
  return r;
}

CTextRun serifRun() {
  CTextRun r = dejaVuRun();
  FontRecord f;
  const QString face = QStringLiteral("DejaVu Serif");
  for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
  r.setFontRecord(f);
  return r;
}

vector::ModelList fillOf(unsigned short model) { return {1, {model}, {0xff}, {std::int32_t(PixmapType_L08Expanded)}}; }

// A text in a design of 4 pixels per millimetre and 100 mm repeats, drawn into 64 × 64
// pixel L08 buffers of models 1, 2, ... at zoom 1.
struct Scene {
  ComPtr<veyra::test::VectorRenderDesign> design = makeComObject<veyra::test::VectorRenderDesign>();
  Text* text = new Text;
  Scene(std::vector<CTextRun> runs, bool antiAlias = false) {
    text->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    text->SetAlgorithm(EditAlgorithm_DrawNormal);
    text->frame(1, 1, 15, 15);
    text->setTextOnly("Veyra");
    text->setLayout(0, antiAlias, true);
    text->setRuns(std::move(runs), 0);
  }
  ~Scene() {
    text->Destroy();
    text->FinalDestroy();
  }
  // Square blocks of side pixels, or w × h; the zoom scales the 4 pixels per millimetre.
  std::vector<std::vector<L08>> render(int nrOfBuffers, bool multiply = false, int w = kSide, int h = kSide,
                                       double zoom = 1.0) {
    std::vector<std::vector<L08>> grey(std::size_t(nrOfBuffers), std::vector<L08>(std::size_t(w) * h, 0x10));
    std::vector<void*> buffers;
    std::vector<unsigned short> models, packages(std::size_t(nrOfBuffers), 0);
    std::vector<unsigned char> fullStrength(std::size_t(nrOfBuffers), 0);
    for (int i = 0; i < nrOfBuffers; ++i) {
      buffers.push_back(grey[std::size_t(i)].data());
      models.push_back(static_cast<unsigned short>(i + 1));
    }
    _VectorRenderData data{0, 0, {}, models.data(), packages.data(), fullStrength.data()};
    data.boMultiply = multiply;
    EXPECT_EQ(text->Render(buffers.data(), nrOfBuffers, nullptr, 0, 0, w, h, w, h, 0, 0, w, h, 0, 0, 400, 400, 0,
                           DropKind_None, zoom, zoom, 0, &data),
              S_OK);
    return grey;
  }
};

int inkOf(const std::vector<L08>& buffer) {
  return int(std::count_if(buffer.begin(), buffer.end(), [](L08 v) { return v != 0x10; }));
}

// Pixels of one L08 buffer (model 1) that the text changed.
int inked(bool runHasModel) {
  CTextRun run = dejaVuRun();
  if (runHasModel) run.fill = fillOf(1);
  Scene scene({run});
  unsigned short model = 1;
  unsigned int type = PixmapType_L08Expanded, value = 0xff;
  scene.text->CVectorObject::SetFillColor(1, &model, &type, &value);  // the object's list
  return inkOf(scene.render(1)[0]);
}

TEST(TextRender, TheTextBlendsIntoItsRunsModelAndNothingWithoutOne) {
  const int ink = inked(true);
  // "Veyra" at 5 mm (20 pixels): some hundred pixels of ink, far from the whole frame.
  EXPECT_GT(ink, 100);
  EXPECT_LT(ink, 56 * 56 / 2);
  EXPECT_EQ(inked(false), 0);
}

TEST(TextRender, TwoRunsBlendTheirOwnFontsIntoTheirOwnModels) {
  CTextRun dejaVu = dejaVuRun(), serif = serifRun();
  dejaVu.fill = fillOf(1);
  serif.fill = fillOf(2);
  const auto both = Scene({dejaVu, serif}).render(2);
  const auto first = Scene({dejaVu}).render(2);
  const auto second = Scene({serif}).render(2);
  EXPECT_EQ(both[0], first[0]);
  EXPECT_EQ(both[1], second[1]);
  EXPECT_EQ(inkOf(first[1]), 0);
  EXPECT_NE(first[0], second[1]);  // two fonts, two outlines
  EXPECT_GT(inkOf(both[1]), 100);
}

TEST(TextRender, TheStrokeIsDrawnWithTheRunsOwnPen) {
  std::vector<int> inks;
  for (const double width : {0.25, 1.0}) {
    CTextRun run = dejaVuRun();
    run.stroke = fillOf(1);
    run.pen.strokeWidth = width;
    Scene scene({run});
    scene.text->CVectorObject::SetVectorStrokeWidth(0.25);  // the object's pen stays thin
    inks.push_back(inkOf(scene.render(1)[0]));
  }
  EXPECT_GT(inks[0], 100);
  EXPECT_GT(inks[1], inks[0] * 3 / 2);
}

TEST(TextRender, AntiAliasingGivesPartialCoverageAtTheEdges) {
  CTextRun run = dejaVuRun();
  run.fill = fillOf(1);
  for (const bool antiAlias : {false, true}) {
    const auto buffer = Scene({run}, antiAlias).render(1)[0];
    const auto partial = std::count_if(buffer.begin(), buffer.end(), [](L08 v) { return v != 0x10 && v != 0xff; });
    EXPECT_EQ(partial > 0, antiAlias);
  }
}

TEST(TextRender, ARunTranslatedByARepeatShowsOnlyThroughTheRepeat) {
  CTextRun run = dejaVuRun();
  run.fill = fillOf(1);
  const auto home = Scene({run}).render(1)[0];
  run.matrix = {1, 0, 0, 1, 100, 0};  // one repeat width to the right
  Scene away({run});
  EXPECT_EQ(inkOf(away.render(1)[0]), 0);
  EXPECT_EQ(away.render(1, true)[0], home);
}

TEST(TextRender, ARunWithoutTextGivesItsFrameButIsNotDrawnHitOrPreviewed) {
  CTextRun empty = dejaVuRun();
  empty.text.clear();
  empty.fill = fillOf(1);
  Scene scene({empty});
  EXPECT_EQ(inkOf(scene.render(1)[0]), 0);
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(scene.text->GetBoundingRect(&x, &y, &w, &h), S_OK);
  EXPECT_EQ(QRectF(x, y, w, h), QRectF(0.5, 0.5, 15, 15));  // with the run's pen of 1 mm
  QPainterPath path;
  ASSERT_EQ(scene.text->GetGraphicsPath(&path), S_OK);
  EXPECT_EQ(path.boundingRect(), QRectF(1, 1, 14, 14));
  char hit = 1;
  ASSERT_EQ(scene.text->HitObject(8, 8, 1, 1, &hit), S_OK);
  EXPECT_EQ(hit, 0);
  QImage view(kSide, kSide, QImage::Format_RGB32);
  view.fill(Qt::black);
  QPainter painter(&view);
  ASSERT_EQ(scene.text->RenderForPreview(&painter, 0xffffff, 0, 0, 0, kSide, kSide, 1, 1), S_OK);
  painter.end();
  for (int i = 0; i < kSide * kSide; ++i) ASSERT_EQ(view.pixel(i % kSide, i / kSide), qRgb(0, 0, 0));
}

TEST(TextRender, HitsAndThePreviewFollowTheRunsOutlineAndMatrix) {
  CTextRun run = dejaVuRun();
  run.fill = fillOf(1);
  run.matrix = {1, 0, 0, 1, 20, 0};
  Scene scene({run});
  QPainterPath path;
  ASSERT_EQ(scene.text->GetGraphicsPath(&path), S_OK);
  // A point inside a glyph, and one in the frame but between the glyphs.
  std::optional<QPointF> ink, gap;
  for (double yy = 1.05; yy < 15 && !(ink && gap); yy += 0.1)
    for (double xx = 21.05; xx < 35; xx += 0.1) {
      const QPointF p(xx, yy);
      if (path.contains(p) && !ink) ink = p;
      if (!path.contains(p) && !gap && path.boundingRect().contains(p) &&
          !path.intersects(QRectF(xx - 0.5, yy - 0.5, 1, 1)))
        gap = p;
    }
  ASSERT_TRUE(ink && gap);
  struct Case {
    QPointF at;
    char hit;
  };
  for (const Case& c : {Case{*ink, 1}, Case{*gap, 0}, Case{*ink - QPointF(20, 0), 0}}) {
    char hit = 9;
    ASSERT_EQ(scene.text->HitObject(c.at.x(), c.at.y(), 1, 1, &hit), S_OK);
    EXPECT_EQ(hit, c.hit) << c.at.x() << "," << c.at.y();
  }
  QImage view(400, 200, QImage::Format_RGB32);
  view.fill(Qt::black);
  QPainter painter(&view);
  ASSERT_EQ(scene.text->RenderForPreview(&painter, 0x0000ff, 0, 0, 0, 400, 200, 1, 1), S_OK);
  painter.end();
  // Red lines around the glyphs, drawn 20 mm (80 pixels) to the right of the frame.
  QRect red;
  for (int yy = 0; yy < 200; ++yy)
    for (int xx = 0; xx < 400; ++xx)
      if (view.pixel(xx, yy) == qRgb(255, 0, 0)) red = red.united(QRect(xx, yy, 1, 1));
  EXPECT_GE(red.left(), 80);
  EXPECT_LE(red.right(), 140);
}

// The ink of a black-on-white or a grey image, and the box around it.
struct Ink {
  std::vector<std::vector<bool>> at;
  QRect box;
};

Ink inkOfImage(const QImage& image, bool dark) {
  Ink ink;
  ink.at.assign(std::size_t(image.height()), std::vector<bool>(std::size_t(image.width()), false));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int v = qGray(image.pixel(x, y));
      if (dark ? v < 128 : v == 0xff) {
        ink.at[std::size_t(y)][std::size_t(x)] = true;
        ink.box = ink.box.united(QRect(x, y, 1, 1));
      }
    }
  return ink;
}

// The font file fontconfig gives for a face, when it is the one expected.
QString fontFileOf(const QString& face, const QString& expected) {
  QProcess fc;
  fc.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{file}"), face});
  if (!fc.waitForFinished(30000)) return {};
  const QString file = QString::fromLocal8Bit(fc.readAllStandardOutput()).trimmed();
  return file.endsWith(QLatin1Char('/') + expected) ? file : QString();
}

// ImageMagick's rendering of the line in a font file, not anti-aliased, 700 × 200 pixels at
// `scale` times 100 pixels per em, the baseline at (20, 130); a scale above 1 is brought back
// to 700 × 200 by averaging and taken at half coverage.
Ink imageMagickInk(const QString& convert, const QString& fontFile, int scale) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("peer.png"));
  const auto n = [scale](int v) { return QString::number(v * scale); };
  QStringList args{"-size",    n(700) + "x" + n(200),
                   "xc:white", "-font",
                   fontFile,   "-pointsize",
                   n(100),     "+antialias",
                   "-fill",    "black",
                   "-draw",    QStringLiteral("text %1,%2 'Veyra 123'").arg(n(20), n(130))};
  if (scale > 1)
    args << "-filter"
         << "box"
         << "-resize"
         << "700x200!";
  QProcess im;
  im.start(convert, args << out);
  if (!im.waitForFinished(60000) || im.exitCode() != 0) return {};
  return inkOfImage(QImage(out), true);
}

// "Veyra 123" at a 10 mm em size, not anti-aliased, at 10 pixels per millimetre, against
// ImageMagick (FreeType) with the same font file at 100 pixels (points at 72 per inch): the
// ink boxes within a pixel; the shapes, aligned at their boxes, within 2 % of the ink. The
// shapes are compared with a rendering at ten times the size brought down, since FreeType
// hints glyphs drawn without anti-aliasing to the pixel grid (some 8 % of the ink differs
// at 100 pixels for DejaVu Sans), while the outlines here are the font's own.
TEST(TextRender, TheOutlinesMatchImageMagicksOfTheSameFontFile) {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct Case {
    QString face, file;
  };
  int compared = 0;
  for (const Case& c : {Case{"DejaVu Sans", "DejaVuSans.ttf"}, Case{"Liberation Sans", "LiberationSans-Regular.ttf"}}) {
    const QString file = fontFileOf(c.face, c.file);
    if (file.isEmpty()) continue;  // the face resolves to another font here
    const Ink peer = imageMagickInk(convert, file, 1), unhinted = imageMagickInk(convert, file, 10);
    ASSERT_FALSE(peer.box.isEmpty() || unhinted.box.isEmpty()) << c.face.toStdString();

    CTextRun run = dejaVuRun();
    FontRecord f;
    SetFontRecordFace(f, c.face);
    run.setFontRecord(f);
    run.text = QStringLiteral("Veyra 123");
    run.size = 10;
    run.fill = {1, {1}, {0xff}, {std::int32_t(PixmapType_L08Expanded)}};
    // The baseline on a pixel's edge, 11 mm up, as ImageMagick's is.
    const double ascent = QFontMetricsF(FontFromRecord(f)).ascent() * run.size / kReferencePixels;
    Scene scene({run});
    scene.text->frame(1, 1, 69, float(11 + ascent));
    scene.text->setTextOnly(run.text);
    std::vector<L08> buffer = scene.render(1, false, 700, 200, 2.5)[0];
    // The buffer's rows run up the design; the image's down.
    const QImage ours = QImage(buffer.data(), 700, 200, 700, QImage::Format_Grayscale8)
                            .mirrored(false, true)
                            .convertToFormat(QImage::Format_RGB32);
    const Ink mine = inkOfImage(ours, false);
    ASSERT_FALSE(mine.box.isEmpty());
    EXPECT_LE(std::abs(mine.box.width() - peer.box.width()), 1) << c.face.toStdString();
    EXPECT_LE(std::abs(mine.box.height() - peer.box.height()), 1) << c.face.toStdString();
    int inked = 0, differing = 0;
    const QRect span = mine.box.adjusted(-2, -2, 2, 2);
    for (int y = span.top(); y <= span.bottom(); ++y)
      for (int x = span.left(); x <= span.right(); ++x) {
        const int px = x - mine.box.left() + unhinted.box.left(), py = y - mine.box.top() + unhinted.box.top();
        const bool a = y >= 0 && y < 200 && x >= 0 && x < 700 && mine.at[std::size_t(y)][std::size_t(x)];
        const bool b = py >= 0 && py < 200 && px >= 0 && px < 700 && unhinted.at[std::size_t(py)][std::size_t(px)];
        inked += a;
        differing += a != b;
      }
    EXPECT_LE(differing, inked / 50) << c.face.toStdString() << ": " << differing << " of " << inked;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "none of the expected font files is installed";
}

}  // namespace veyra::vector_tools::text_render_tests
