// What a preview of a full design takes over from it beside the pixels: the mark colour,
// the CMYK profile where the design has four-colour screens, and its vector objects fitted
// to the preview.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <memory>
#include <vector>

#include "document/pattern/pattern_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_preview_parts_test {

namespace {

// A fixed place on the system. The test that needs the profile is skipped where the file does not
// exist.
const QString kCmykProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

ComPtr<IZizEmbeddedProfile> profileOf(IPattern* d) {
  ComPtr<IZizEmbeddedProfile> p;
  EXPECT_EQ(d->GetProfile(p.ReleaseAndGetAddressOf()), S_OK);
  return p;
}

// Returns a copy of the profile's bytes, or an empty array when the design has none, so that two
// designs can be compared with one expression.
QByteArray cmykBuffer(IPattern* d) {
  unsigned char* raw = nullptr;
  unsigned int size = 0;
  EXPECT_EQ(profileOf(d)->GetCMYKProfileBuffer(&raw, &size), S_OK);
  // Frees the buffer on leaving the function. The returned QByteArray copies the bytes before that
  // happens, so it does not refer to freed memory.
  const std::unique_ptr<unsigned char, decltype(&CoTaskMemFree)> held(raw, &CoTaskMemFree);
  return raw ? QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size)) : QByteArray();
}

// Adds one screen for each of the four process colours. All get the same grey as base colour, so
// only the CMYK property tells them apart.
void addCmykScreens(IPattern* d) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  const _ECMYKProperty kinds[] = {CMYKProperty_Cyan, CMYKProperty_Magenta, CMYKProperty_Yellow, CMYKProperty_Black};
  for (_ECMYKProperty k : kinds) {
    ComPtr<IBaseColor> base;
    ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(base->SetRGBColor(0x808080), S_OK);
    ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, k, 0),
              S_OK)
        << veyra::test::errorText(info.Get()).toStdString();
  }
}

// Runs the same steps on a design without four-colour screens and on one with them. The mark
// colour must reach the preview in both passes, the profile only in the second.
TEST(DesignPreviewParts, APreviewTakesTheMarkColourAndTheCmykProfileOnlyOfFourColourDesigns) {
  if (!QFile::exists(kCmykProfile)) GTEST_SKIP() << "no CMYK profile installed";
  const QString dir = veyra::test::freshDir(QStringLiteral("previewparts"));
  for (const bool fourColour : {false, true}) {
    SCOPED_TRACE(fourColour ? "four-colour screens" : "no four-colour screens");
    ComPtr<IPattern> d =
        veyra::test::buildDesign(dir + (fourColour ? QStringLiteral("/C.ziz") : QStringLiteral("/D.ziz")), {});
    // Both designs get the profile, so the four-colour screens alone decide whether the preview
    // takes it over.
    ASSERT_EQ(profileOf(d.Get())->SetCMYKProfile(kCmykProfile), S_OK);
    if (fourColour) {
      // A failed ASSERT inside the helper only leaves the helper; this wrapper makes it end the
      // test too.
      ASSERT_NO_FATAL_FAILURE(addCmykScreens(d.Get()));
    }
    ASSERT_EQ(d->SetMarkColor(0xFF12A4C8), S_OK);
    IPattern* made = nullptr;
    // CreatePreview is called on the implementation class, hence the cast. The arguments are the
    // area's corner and size, then the size of the preview: 24 x 16 pixels shown at 12 x 8.
    ASSERT_EQ(static_cast<veyra::pattern::CPattern*>(d.Get())->CreatePreview(&made, 0, 0, 24, 16, 12, 8), S_OK)
        << veyra::test::errorText(d.Get()).toStdString();
    ComPtr<IPattern> preview;
    // Attach takes over the reference that CreatePreview returned without adding another.
    preview.Attach(made);
    unsigned int mark = 0;
    ASSERT_EQ(preview->GetMarkColor(&mark), S_OK);
    EXPECT_EQ(mark, 0xFF12A4C8u);
    QString source, copied;
    ASSERT_EQ(profileOf(d.Get())->GetCMYKProfileFileName(&source), S_OK);
    ASSERT_EQ(profileOf(preview.Get())->GetCMYKProfileFileName(&copied), S_OK);
    // Without four-colour screens the preview's profile name must be empty, although the source
    // has one.
    EXPECT_EQ(copied, fourColour ? source : QString());
    EXPECT_EQ(cmykBuffer(preview.Get()), fourColour ? cmykBuffer(d.Get()) : QByteArray());
    // Both designs are closed and then destroyed in every pass, before the pointers release them.
    EXPECT_EQ(preview->CloseFile(0), S_OK);
    preview->Destroy();
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
}

// What a preview may change in a vector object, with the label that tells which object it is. The
// matrix holds four factors and then the two offsets.
struct VectorState {
  unsigned int label;
  std::array<double, 6> matrix;
  double stroke;
};

// Reads every vector object of a design in list order, so that the source, the preview and the
// source afterwards can be compared entry by entry.
std::vector<VectorState> vectorStates(IPattern* d) {
  ComPtr<IVectorObjList> list;
  EXPECT_EQ(d->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned int n = 0;
  EXPECT_EQ(list->GetNrOfObjects(&n), S_OK);
  std::vector<VectorState> out;
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> v;
    EXPECT_EQ(list->GetObject(i, v.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ITestVectorObj> t;
    EXPECT_EQ(queryInterface(v.Get(), t.ReleaseAndGetAddressOf()), S_OK);
    // The label comes from the test interface; an object without it gets label 0 after the failure
    // above is recorded.
    VectorState s{t ? t->GetLabel() : 0, {}, 0};
    EXPECT_EQ(v->GetTransformationMatrixArray(s.matrix.data()), S_OK);
    EXPECT_EQ(v->GetVectorStrokeWidth(&s.stroke), S_OK);
    out.push_back(s);
  }
  return out;
}

// The file rectangle (8, 4, 32, 16) shown at 24 x 4 pixels: every vector object is scaled by
// (0.75, 0.25) after its own transformation, moved so that the rectangle's corner is the
// preview's origin, and its stroke is scaled by the larger factor. The design keeps its own.
TEST(DesignPreviewParts, APreviewScalesAndMovesEveryVectorObjectAndItsStroke) {
  const QString dir = veyra::test::freshDir(QStringLiteral("previewvectors"));
  ComPtr<IPattern> d = veyra::test::buildDesign(dir + QStringLiteral("/V.ziz"), {});
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(d->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned int n = 0;
  ASSERT_EQ(list->GetNrOfObjects(&n), S_OK);
  ASSERT_EQ(n, 2u) << "the full design has two vector objects";
  ComPtr<IVectorObj> first;
  ASSERT_EQ(list->GetObject(0, first.ReleaseAndGetAddressOf()), S_OK);
  // Only the first object is changed. The second keeps its transformation, so its expected matrix
  // below shows the preview's own scaling and offset alone.
  ASSERT_EQ(first->SetTransformationMatrix(2, 0.5, -0.25, 3, 4, 6), S_OK);
  ASSERT_EQ(first->SetVectorStrokeWidth(0.8), S_OK);
  // Taken before the preview is made, as the state that the source must still have at the end.
  const std::vector<VectorState> source = vectorStates(d.Get());

  IPattern* made = nullptr;
  ASSERT_EQ(static_cast<veyra::pattern::CPattern*>(d.Get())->CreatePreview(&made, 8, 4, 32, 16, 24, 4), S_OK)
      << veyra::test::errorText(d.Get()).toStdString();
  ComPtr<IPattern> preview;
  preview.Attach(made);
  ComPtr<IRawData> raw;
  ASSERT_EQ(preview->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  double resX = 0, resY = 0;
  ASSERT_EQ(raw->GetResX(&resX), S_OK);
  ASSERT_EQ(raw->GetResY(&resY), S_OK);
  // The corner in pixels is divided by the resolution to get a length and then scaled. At 2 pixels
  // per unit, for example, ox would be -(8 / 2) * 0.75 = -3 and oy -(4 / 2) * 0.25 = -0.5.
  const double ox = -(8 / resX) * 0.75, oy = -(4 / resY) * 0.25;

  const std::vector<VectorState> shown = vectorStates(preview.Get());
  ASSERT_EQ(shown.size(), source.size());
  // For the first object each x element is multiplied by 0.75 and each y element by 0.25: 2 gives
  // 1.5, 0.5 gives 0.125, -0.25 gives -0.1875 and 3 gives 0.75. The offsets 4 and 6 become 3 and
  // 1.5 before the corner is taken off, and the stroke 0.8 becomes 0.6.
  const struct {
    unsigned int label;
    std::array<double, 6> matrix;
    double stroke;
  } expected[] = {{source[0].label, {1.5, 0.125, -0.1875, 0.75, 3 + ox, 1.5 + oy}, 0.6},
                  {source[1].label, {0.75, 0, 0, 0.25, ox, oy}, 0.75}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].label, expected[i].label);
    // The preview's values are computed, so they get a tolerance. The source's values are compared
    // exactly below, because nothing may have touched them.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(shown[i].matrix[k], expected[i].matrix[k], 1e-5) << "element " << k;
    EXPECT_NEAR(shown[i].stroke, expected[i].stroke, 1e-6);
  }
  const std::vector<VectorState> after = vectorStates(d.Get());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].matrix, source[i].matrix);
    EXPECT_EQ(after[i].stroke, source[i].stroke);
  }
  EXPECT_EQ(preview->CloseFile(0), S_OK);
  preview->Destroy();
  EXPECT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
}

}  // namespace

}  // namespace pattern_preview_parts_test
