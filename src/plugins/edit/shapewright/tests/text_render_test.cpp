// The text drawn through the shared rendering: its outline blends into the run's model, and
// nothing is drawn while no run has a model, whatever the object's own lists hold.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <optional>

#include "framework/interfaces/renderer.h"
#include "plugins/edit/shapewright/text/text_layout.h"
#include "plugins/edit/shapewright/text/vector_text.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::shapewright::text_render_tests {

using L08 = unsigned char;
// Draws small texts into grey buffers of this side length and judges the result by which pixels
// left the ground value 0x10. Scene ties a text to a fake design that supplies resolution and
// repeat size, and its render gives back one buffer per model. The tests compare such buffers with
// each other or count their ink, and then ask the same text for its bounds, path, hits and
// preview. Frames and matrices are in millimetres, buffers in pixels, with 4 pixels to the
// millimetre.
constexpr int kSide = 64;

// Each getter assigns first and then returns S_OK through the comma operator.
struct Raw : ComObject<Raw, test::RawDataStub> {
  HRESULT GetResX(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

struct Design : ComObject<Design, test::PatternStub, test::ObservingStub> {
  ComPtr<Raw> raw = makeComObject<Raw>();
  HRESULT GetVectorObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  HRESULT GetRawData(IRawData** out) override {
    *out = raw.Get();
    // The caller receives a reference of its own to release, while the design keeps the one in
    // raw.
    raw->AddRef();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
};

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

// Differs from dejaVuRun in the font alone, so any difference in the drawn outline comes from the
// face.
CTextRun serifRun() {
  CTextRun r = dejaVuRun();
  FontRecord f;
  const QString face = QStringLiteral("DejaVu Serif");
  for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
  r.setFontRecord(f);
  return r;
}

// A list of one model at value 0xff, far from the ground of 0x10, so that blended pixels stand
// out.
vector::ModelList fillOf(unsigned short model) {
  return {1, {model}, {0xff}, {std::int32_t(PixmapType_L08Expanded)}};
}

// A text in a design of 4 pixels per millimetre and 100 mm repeats, drawn into 64 × 64
// pixel L08 buffers of models 1, 2, ... at zoom 1.
struct Scene {
  ComPtr<Design> design = makeComObject<Design>();
  Text* text = new Text;
  Scene(std::vector<CTextRun> runs, bool antiAlias = false) {
    text->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    text->SetAlgorithm(EditAlgorithm_DrawNormal);
    text->frame(1, 1, 15, 15);
    text->setTextOnly("Veyra");
    text->setLayout(0, antiAlias, true);
    text->setRuns(std::move(runs), 0);
  }
  // The design is still alive here, as members are destroyed only after this body has run.
  ~Scene() {
    text->Destroy();
    text->FinalDestroy();
  }
  std::vector<std::vector<L08>> render(int nrOfBuffers, bool multiply = false) {
    // All buffers get their final size here; growing grey later could leave the pointers collected
    // below dangling.
    std::vector<std::vector<L08>> grey(std::size_t(nrOfBuffers), std::vector<L08>(kSide * kSide, 0x10));
    std::vector<void*> buffers;
    std::vector<unsigned short> models, packages(std::size_t(nrOfBuffers), 0);
    std::vector<unsigned char> fullStrength(std::size_t(nrOfBuffers), 0);
    for (int i = 0; i < nrOfBuffers; ++i) {
      buffers.push_back(grey[std::size_t(i)].data());
      models.push_back(static_cast<unsigned short>(i + 1));
    }
    _VectorRenderData data{0, 0, {}, models.data(), packages.data(), fullStrength.data()};
    data.boMultiply = multiply;
    // The 64 pixels show 16 mm, so the whole frame, which ends at 15 mm or pixel 60, fits in the
    // buffer.
    EXPECT_EQ(text->Render(buffers.data(), nrOfBuffers, nullptr, 0, 0, kSide, kSide, kSide, kSide, 0, 0, kSide, kSide,
                           0, 0, 400, 400, 0, DropKind_None, 1.0, 1.0, 0, &data),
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
  // The qualified name runs the base class's own version, which gives the object a model even when
  // the run has none; ink in that case would mean the wrong list was used.
  scene.text->CVectorObject::SetFillColor(1, &model, &type, &value);  // the object's list
  return inkOf(scene.render(1)[0]);
}

TEST(TextRender, TheTextBlendsIntoItsRunsModelAndNothingWithoutOne) {
  const int ink = inked(true);
  // "Veyra" at 5 mm (20 pixels): some hundred pixels of ink, far from the whole frame.
  EXPECT_GT(ink, 100);
  // The frame of 14 mm is 56 pixels wide and high, so a filled frame of 3136 pixels would break
  // the limit of 1568.
  EXPECT_LT(ink, 56 * 56 / 2);
  EXPECT_EQ(inked(false), 0);
}

TEST(TextRender, TwoRunsBlendTheirOwnFontsIntoTheirOwnModels) {
  CTextRun dejaVu = dejaVuRun(), serif = serifRun();
  dejaVu.fill = fillOf(1);
  serif.fill = fillOf(2);
  // The temporary scene is gone after this line, but render returns its buffers by value.
  const auto both = Scene({dejaVu, serif}).render(2);
  const auto first = Scene({dejaVu}).render(2);
  const auto second = Scene({serif}).render(2);
  // Each model must look as if its run were drawn alone, so neither run may leak into the other's
  // buffer or move it.
  EXPECT_EQ(both[0], first[0]);
  EXPECT_EQ(both[1], second[1]);
  EXPECT_EQ(inkOf(first[1]), 0);
  EXPECT_NE(first[0], second[1]);  // two fonts, two outlines
  EXPECT_GT(inkOf(both[1]), 100);
}

TEST(TextRender, AntiAliasingGivesPartialCoverageAtTheEdges) {
  CTextRun run = dejaVuRun();
  run.fill = fillOf(1);
  for (const bool antiAlias : {false, true}) {
    const auto buffer = Scene({run}, antiAlias).render(1)[0];
    // Counts values that are neither ground nor full ink. Without anti-aliasing there must be
    // none, with it at least one.
    const auto partial = std::count_if(buffer.begin(), buffer.end(), [](L08 v) { return v != 0x10 && v != 0xff; });
    EXPECT_EQ(partial > 0, antiAlias);
  }
}

TEST(TextRender, ARunTranslatedByARepeatShowsOnlyThroughTheRepeat) {
  CTextRun run = dejaVuRun();
  run.fill = fillOf(1);
  const auto home = Scene({run}).render(1)[0];
  // The frame moves to 101 to 115 mm, which is pixels 404 to 460 and outside the buffer. With
  // multiply on, the copy one repeat of 400 pixels back lands exactly on the home position.
  run.matrix = {1, 0, 0, 1, 100, 0};  // one repeat width to the right
  Scene away({run});
  EXPECT_EQ(inkOf(away.render(1)[0]), 0);
  EXPECT_EQ(away.render(1, true)[0], home);
}

TEST(TextRender, ARunWithoutTextGivesItsFrameButIsNotDrawnHitOrPreviewed) {
  CTextRun empty = dejaVuRun();
  empty.text.clear();
  // The run has a font and a model, so the lack of text is the only reason left for it not to be
  // drawn.
  empty.fill = fillOf(1);
  Scene scene({empty});
  EXPECT_EQ(inkOf(scene.render(1)[0]), 0);
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(scene.text->GetBoundingRect(&x, &y, &w, &h), S_OK);
  // Half the pen width is added on every side: 1 to 15 mm becomes 0.5 to 15.5, which is 15 wide.
  // The path below leaves the pen out and stays at 14.
  EXPECT_EQ(QRectF(x, y, w, h), QRectF(0.5, 0.5, 15, 15));  // with the run's pen of 1 mm
  QPainterPath path;
  ASSERT_EQ(scene.text->GetGraphicsPath(&path), S_OK);
  EXPECT_EQ(path.boundingRect(), QRectF(1, 1, 14, 14));
  // Starts as a hit, so a call that returns S_OK without writing the result fails the test.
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
  // Scans the frame as shifted by the matrix, x 21 to 35, in steps of 0.1 mm; the row in which the
  // second point turns up is still finished.
  for (double yy = 1.05; yy < 15 && !(ink && gap); yy += 0.1)
    for (double xx = 21.05; xx < 35; xx += 0.1) {
      const QPointF p(xx, yy);
      if (path.contains(p) && !ink) ink = p;
      // A gap point needs half a millimetre free of glyphs on each side, so that it is a clear
      // miss and not a near one.
      if (!path.contains(p) && !gap && path.boundingRect().contains(p) && !path.intersects(QRectF(xx - 0.5, yy - 0.5, 1, 1)))
        gap = p;
    }
  // Must stop the test on failure, because both points are dereferenced below.
  ASSERT_TRUE(ink && gap);
  struct Case {
    QPointF at;
    char hit;
  };
  // The last case takes the ink point back by the 20 mm of the matrix, to where the glyph would
  // lie unshifted; a hit there would mean the matrix was ignored.
  for (const Case& c : {Case{*ink, 1}, Case{*gap, 0}, Case{*ink - QPointF(20, 0), 0}}) {
    char hit = 9;
    ASSERT_EQ(scene.text->HitObject(c.at.x(), c.at.y(), 1, 1, &hit), S_OK);
    EXPECT_EQ(hit, c.hit) << c.at.x() << "," << c.at.y();
  }
  QImage view(400, 200, QImage::Format_RGB32);
  view.fill(Qt::black);
  QPainter painter(&view);
  // The colour is a COLORREF with red in the low byte, so 0x0000ff shows up as qRgb(255, 0, 0).
  ASSERT_EQ(scene.text->RenderForPreview(&painter, 0x0000ff, 0, 0, 0, 400, 200, 1, 1), S_OK);
  painter.end();
  // Red lines around the glyphs, drawn 20 mm (80 pixels) to the right of the frame.
  QRect red;
  for (int yy = 0; yy < 200; ++yy)
    for (int xx = 0; xx < 400; ++xx)
      if (view.pixel(xx, yy) == qRgb(255, 0, 0)) red = red.united(QRect(xx, yy, 1, 1));
  // The shifted frame spans pixels 84 to 140. If nothing red was drawn, the rectangle is still
  // empty with its left at 0, and this check fails.
  EXPECT_GE(red.left(), 80);
  EXPECT_LE(red.right(), 140);
}

}  // namespace veyra::shapewright::text_render_tests
