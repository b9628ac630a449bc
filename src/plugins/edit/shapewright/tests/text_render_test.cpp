// The text drawn through the shared rendering: its outline blends into the run's model, and
// nothing is drawn while no run has a model, whatever the object's own lists hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/interfaces/renderer.h"
#include "plugins/edit/shapewright/text/text_layout.h"
#include "plugins/edit/shapewright/text/vector_text.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::shapewright::text_render_tests {

using L08 = unsigned char;
constexpr int kSide = 64;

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

// Pixels of one L08 buffer (model 1) that the text changed.
int inked(bool runHasModel) {
  ComPtr<Design> design = makeComObject<Design>();
  Text* t = new Text;
  t->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  t->SetAlgorithm(EditAlgorithm_DrawNormal);
  unsigned short model = 1;
  unsigned int type = PixmapType_L08Expanded, value = 0xff;
  t->SetFillColor(1, &model, &type, &value);  // the object's list, before any run
  t->frame(1, 1, 15, 15);
  CTextRun run = dejaVuRun();
  if (runHasModel) run.fill = {1, {1}, {0xff}, {std::int32_t(PixmapType_L08Expanded)}};
  t->setRuns({run}, 0);
  t->setTextOnly(run.text);
  std::vector<L08> grey(kSide * kSide, 0x10);
  void* buffers[1] = {grey.data()};
  unsigned short models[1] = {1}, packages[1] = {0};
  unsigned char fullStrength[1] = {0};
  _VectorRenderData data{0, 0, {}, models, packages, fullStrength};
  EXPECT_EQ(t->Render(buffers, 1, nullptr, 0, 0, kSide, kSide, kSide, kSide, 0, 0, kSide, kSide, 0, 0, 400, 400, 0,
                      DropKind_None, 1.0, 1.0, 0, &data),
            S_OK);
  t->Destroy();
  t->FinalDestroy();
  return int(std::count_if(grey.begin(), grey.end(), [](L08 v) { return v != 0x10; }));
}

TEST(TextRender, TheTextBlendsIntoItsRunsModelAndNothingWithoutOne) {
  const int ink = inked(true);
  // "Veyra" at 5 mm (20 pixels): some hundred pixels of ink, far from the whole frame.
  EXPECT_GT(ink, 100);
  EXPECT_LT(ink, 56 * 56 / 2);
  EXPECT_EQ(inked(false), 0);
}

}  // namespace veyra::shapewright::text_render_tests
