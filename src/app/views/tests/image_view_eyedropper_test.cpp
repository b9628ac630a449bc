// The image view's eyedropper over a design of the real pattern through the real pipeline:
// the design's event switches it, a click samples and writes the result into the design,
// once. The oracles: the pipeline's Lab of single design pixels and the design's own pixels,
// under a paint-cursor footprint the test chooses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/image_view_design.h"
#include "testsupport/test_design.h"

namespace image_view_eyedropper_test {

using namespace veyra;
using namespace veyra::views;

namespace {

// The using-declarations republish inherited view state so that the tests can read the mode, the
// event parameter and the cursor kind directly; the view's behaviour stays that of CImageView.
class EyeView : public CImageView {
 public:
  using CImageView::m_eEyeDropperMode;
  using CImageView::m_inCursorKind;
  using CImageView::m_inEventParam;
};

// A footprint of the test's choosing, in w lines of h mask bytes as an area holds them; it
// counts the takes and returns of its raw buffer.
class FootprintArea : public ComObject<FootprintArea, IArea> {
 public:
  unsigned int w = 0, h = 0;
  // Column after column: the byte of column c and row r, counted upward, is mask[c * h + r], so
  // with h = 5 column 1, row 3 is byte 8. The size must stay w * h, which footprint() ensures.
  std::vector<unsigned char> mask;
  // The two counters must match after a click, on the paths that write nothing as well; the tests
  // compare them to catch a buffer that was taken and not returned.
  int taken = 0, given = 0;

  HRESULT Init(unsigned int, unsigned int, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetLine(unsigned int, void**) override { return E_NOTIMPL; }
  HRESULT ReleaseLine(unsigned int) override { return E_NOTIMPL; }
  HRESULT CopyHorizontalLine(unsigned int, void*) override { return E_NOTIMPL; }
  HRESULT PasteHorizontalLine(unsigned int, void*) override { return E_NOTIMPL; }
  HRESULT GetPixmapType(_EPixmapType* t) override { return *t = PixmapType_L08Expanded, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = w, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = h, S_OK; }
  // The pointer leads straight into the mask vector and holds until footprint() assigns a new
  // mask, so a footprint may only be set between clicks.
  HRESULT GetRawBufferPointer(void** p) override { return ++taken, *p = mask.data(), S_OK; }
  HRESULT ReleaseRawBuffer() override { return ++given, S_OK; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT CopyAreaToArea(IArea*) override { return E_NOTIMPL; }
  HRESULT ScaleToBuffer(void*, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
                        _EBufferMode) override {
    return E_NOTIMPL;
  }
  HRESULT Swap(IArea*) override { return E_NOTIMPL; }
};

// The paint-cursor manager as far as the eyedropper asks it: the footprint.
class FootprintCursors : public ComObject<FootprintCursors, IBrushletMgr> {
 public:
  // Shared with the fixture, which fills it through footprint() and reads its counters after the
  // click.
  ComPtr<FootprintArea> area;
  HRESULT GetCursorArea(_EPixmapType type, IArea** out) override {
    // Only the pixmap type that FootprintArea itself reports is served, so a view that asked for
    // another one would get no footprint and the average tests would fail.
    if (type != PixmapType_L08Expanded) return E_NOTIMPL;
    *out = ComPtr<IArea>(area.Get()).Detach();
    return S_OK;
  }
  HRESULT SetParameter(_EBodyType, _ESoftType, unsigned int, unsigned int, double, unsigned int, unsigned int,
                       unsigned int, unsigned int, unsigned int, unsigned int) override {
    return E_NOTIMPL;
  }
  HRESULT SetSize(unsigned int, unsigned int) override { return E_NOTIMPL; }
  HRESULT SetAngle(double) override { return E_NOTIMPL; }
  HRESULT SetCursorType(_EBodyType) override { return E_NOTIMPL; }
  HRESULT SetSoftType(_ESoftType) override { return E_NOTIMPL; }
  HRESULT SetWidthF(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetPressF(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetCenterTone(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetBorderTone(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetCenterSize(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetRandomF(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetRes(double, double) override { return E_NOTIMPL; }
  HRESULT GetCursorPolygon(ICoordPolygon*) override { return E_NOTIMPL; }
  HRESULT GetSize(unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetAngle(double*) override { return E_NOTIMPL; }
  HRESULT GetCursorType(_EBodyType*) override { return E_NOTIMPL; }
  HRESULT GetSoftType(_ESoftType*) override { return E_NOTIMPL; }
  HRESULT GetWidthF(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetPressF(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetCenterTone(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetBorderTone(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetCenterSize(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetRandomF(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetParameter(_EBodyType*, _ESoftType*, unsigned int*, unsigned int*, double*, unsigned int*, unsigned int*,
                       unsigned int*, unsigned int*, unsigned int*, unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT GetWidth(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetHeight(unsigned int*) override { return E_NOTIMPL; }
};

// Colour in the design's units: l from 0 to 100, a and b around 0. The packed bytes that labOf()
// returns need the scaling in expectLab() before the two can be compared.
struct Lab {
  double l, a, b;
};

// A packed Lab pixel holds L in bits 16 to 23, a in bits 8 to 15 and b in bits 0 to 7; for
// 0x0080FF7F this gives 128.
unsigned int L(std::uint32_t p) { return (p >> 16) & 0xFF; }

class EyeDropper : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    design = test::makeViewDesign(dir.filePath(QStringLiteral("eye.ziz")), {kFileW, kFileH, 0, DropKind_None}, &error);
    ASSERT_TRUE(design) << error.toStdString();
    // The picture is in the design before the view is given it, so the view starts with all the
    // models the tests look at.
    addPicture();
    view = std::make_unique<EyeView>();
    view->setPattern(design.Get());
    view->resize(kViewW, kViewH);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    // Zoom 1 from the origin makes one client pixel one design pixel. fileY() and every expected
    // position below rest on these three calls.
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    // This is the view's own pipeline, not a second one, so whatever labOf() changes in it must be
    // put back before the next click.
    ASSERT_EQ(view->identity().GetRenderPipeline(pipe.ReleaseAndGetAddressOf()), S_OK);
    cursors = ComPtr<FootprintCursors>(new FootprintCursors);
    cursors->area = ComPtr<FootprintArea>(new FootprintArea);
    // The manager is registered for the whole process and not for this view; TearDown() takes it
    // out again so that the next test does not meet this test's footprint.
    DllSetBrushletMgr(cursors.Get());
  }
  void TearDown() override {
    // The view and the extra pipeline reference go before the design is closed, because both were
    // set up over that design.
    DllReleaseBrushletMgr();
    view.reset();
    pipe.Reset();
    // GoogleTest runs TearDown() even after a fatal failure in SetUp(), so the design may be null
    // here.
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }

  // A picture of varied colours beside the 8-bit screen.
  void addPicture() {
    ComPtr<IImageModelContainer> c;
    ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(c->AddPicture(0x00808080, CompressMode_Compressed, 0), S_OK);
    short at = -1;
    ASSERT_EQ(c->GetPicturePosition(&at), S_OK);
    ASSERT_GE(at, 0);
    picture = short(at);
    const ComPtr<IImageModel> m = model(picture);
    // A line of the model is a column of the design: it is addressed by x and holds kFileH pixels
    // indexed by y.
    for (unsigned int x = 0; x < kFileW; ++x) {
      ILineData* line = nullptr;
      ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
      // Each channel follows its own slope and wraps at 256, so neighbours differ and a shifted or
      // mirrored sample shows. Pixel (2, 3) gets 107, 97 and 18 from the lowest byte up, which is
      // 0x12616B.
      for (unsigned int y = 0; y < kFileH; ++y)
        line->SetPixel(y, ((x * 37 + y * 11) & 0xFF) | ((x * 5 + y * 29) & 0xFF) << 8 | ((x * y * 3) & 0xFF) << 16);
      line->Release();
      // WriteLines() closes the read of this line by storing it; modelPixel(), which changes
      // nothing, closes its read with DiscardLines().
      ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
    }
  }
  // The helpers that return a value use EXPECT, since the ASSERT macros return without a value and
  // compile only in void functions.
  ComPtr<IImageModel> model(unsigned short i) const {
    ComPtr<IImageModelContainer> c;
    ComPtr<IImageModel> m;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), i), S_OK);
    return m;
  }
  unsigned int models() const {
    ComPtr<IImageModelContainer> c;
    unsigned short n = 0;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(c->GetNrOfModels(&n), S_OK);
    return n;
  }
  // The raw bytes of a model pixel.
  std::uint32_t modelPixel(unsigned short i, int x, int y) const {
    const ComPtr<IImageModel> m = model(i);
    ILineData* line = nullptr;
    EXPECT_EQ(m->ReadLines(x, 1, &line), S_OK);
    std::uint32_t v = 0;
    EXPECT_EQ(line->GetPixel(unsigned(y), &v), S_OK);
    line->Release();
    EXPECT_EQ(m->DiscardLines(x, 1), S_OK);
    return v;
  }
  // The pipeline's Lab of one design pixel.
  std::uint32_t labOf(int fx, int fy) const {
    std::uint32_t lab = 0;
    // The pipeline is switched to the pipette use for this one request and back to the normal use
    // afterwards, because the view goes on working with the same pipeline.
    EXPECT_EQ(pipe->SetUse(RenderUse_Pipette), S_OK);
    // A block of 1 x 1 at zoom 1 fills exactly the four bytes of lab.
    EXPECT_EQ(pipe->RenderBlockToBufferFP(fx, fy, &lab, RenderBufferType_LAB, 1, 1, 1, 1, kFileW, kFileH, 0, 1.0, 1.0),
              S_OK);
    EXPECT_EQ(pipe->SetUse(RenderUse_Normal), S_OK);
    return lab;
  }
  // At zoom 1 from the origin, client pixel (x, y from the top) shows design pixel
  // (x, view height - 1 - y).
  static int fileY(int clientY) { return kViewH - 1 - clientY; }
  // Press and release fall on the same point, so the view sees a plain click and no drag.
  void click(int x, int y) {
    view->OnLButtonDown(msg::MK_LButton, QPoint(x, y));
    view->OnLButtonUp(msg::MK_LButton, QPoint(x, y));
  }
  // Something the view did not write, to tell whether a click wrote anything.
  void plant() { ASSERT_EQ(design->SetEyeDropperColorLab(1, 2, 3), S_OK); }
  // The result starts as zeros, so a failed read cannot pass for the planted 1, 2, 3.
  Lab picked() const {
    Lab v{};
    EXPECT_EQ(design->GetEyeDropperColorLab(&v.l, &v.a, &v.b), S_OK);
    return v;
  }
  // A footprint of w x h given row by row from the top, '#' inside.
  void footprint(unsigned int w, unsigned int h, const char* rows) {
    // The text has no row separators and must hold w * h characters; the rows in the tests are
    // adjacent literals that the compiler joins.
    FootprintArea& a = *cursors->area.Get();
    a.w = w, a.h = h;
    // For a 5 x 5 footprint, r = 3 and c = 0 read character (5 - 1 - 3) * 5 + 0 = 5, the first of
    // the second text row, and store it in byte 0 * 5 + 3 = 3.
    a.mask.assign(std::size_t(w) * h, 0);
    // Row r of the block (upward from its start) is text row h - 1 - r.
    for (unsigned int r = 0; r < h; ++r)
      for (unsigned int c = 0; c < w; ++c) a.mask[c * h + r] = rows[(h - 1 - r) * w + c] == '#' ? 200 : 0;
  }
  // Uses the same column-wise index as footprint(), and like the expected averages it counts a
  // nonzero byte as one full pixel, without weighting by its value.
  bool inside(unsigned int r, unsigned int c) const { return cursors->area->mask[c * cursors->area->h + r] != 0; }

  static constexpr unsigned int kFileW = 40, kFileH = 30;
  // As large as the design, so at zoom 1 each design pixel has its client pixel and the corners
  // can be clicked.
  static constexpr int kViewW = 40, kViewH = 30;
  // Declared before the design so that it is destroyed after it: the folder is removed only when
  // the members that use its file are gone.
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<EyeView> view;
  ComPtr<IRenderPipeline> pipe;
  ComPtr<FootprintCursors> cursors;
  short picture = -1;
};

// L is scaled from 0..255 to 0..100 and a and b are shifted by 127: the bytes 128, 127, 130 become
// about 50.196, 0 and 3. One byte step of L is about 0.39, so the tolerance of 1e-4 absorbs
// rounding but not a wrong byte.
void expectLab(const Lab& got, std::uint32_t lab, const char* what) {
  EXPECT_NEAR(got.l, L(lab) * 100.0 / 255.0, 1e-4) << what;
  EXPECT_NEAR(got.a, double((lab >> 8) & 0xFF) - 127.0, 1e-4) << what;
  EXPECT_NEAR(got.b, double(lab & 0xFF) - 127.0, 1e-4) << what;
}

TEST_F(EyeDropper, TheDesignsEventSwitchesItAndOffWhileOffLeavesTheCursor) {
  // The test talks only to the design; that the view's members change proves that the design's
  // event reached it.
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
  EXPECT_EQ(view->m_eEyeDropperMode, EyeDropperMode_SingleColor);
  EXPECT_EQ(view->m_inEventParam, 2);
  EXPECT_EQ(view->m_inCursorKind, Cursor_EyeDropper);
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_None), S_OK);
  EXPECT_EQ(view->m_eEyeDropperMode, 0);
  EXPECT_EQ(view->m_inEventParam, 0);
  EXPECT_EQ(view->m_inCursorKind, Cursor_Tool);
  // Switching off an active eyedropper has just set the tool cursor. With the pan cursor set by
  // hand, a second switch-off would overwrite it if the view did not check that it is already off.
  view->SetViewCursor(Cursor_Pan);
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_None), S_OK);
  EXPECT_EQ(view->m_inCursorKind, Cursor_Pan);
}

TEST_F(EyeDropper, AColourInfoClickHandsTheFilePositionToTheDesign) {
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_ColorInfo), S_OK);
  click(13, 9);
  int count = 0;
  _structEyeDropper* got = nullptr;
  ASSERT_EQ(design->GetEyeDropperStructure(&count, &got), S_OK);
  // The array belongs to the caller, who frees it with CoTaskMemFree(), so the records are copied
  // out before the second query reuses count.
  std::vector<_structEyeDropper> picked(got, got + count);
  CoTaskMemFree(got);
  _structEyeDropper* there = nullptr;
  // Client row 9 is design row 30 - 1 - 9 = 20. Asking the design for (13, 20) directly gives the
  // records that the click should have produced.
  ASSERT_EQ(design->GetEyeDropperStructureAtPosition(13, fileY(9), &count, &there), S_OK);
  // A fatal check, since memcmp() below would read past the shorter array if the counts differed.
  ASSERT_EQ(std::size_t(count), picked.size());
  EXPECT_EQ(std::memcmp(there, picked.data(), picked.size() * sizeof *there), 0);
  CoTaskMemFree(there);
  EXPECT_EQ(view->m_eEyeDropperMode, 0);
  EXPECT_EQ(view->m_inCursorKind, Cursor_Tool);
}

TEST_F(EyeDropper, ASingleColourIsThePipelinesLabOfThePixelAndOneClickSamplesOnce) {
  std::vector<std::uint32_t> seen;
  // The points map to design pixels (0, 0), (13, 20), (39, 29) and (22, 12): two opposite corners,
  // where an offset of one would leave the design, and two inner pixels.
  for (const QPoint p : {QPoint(0, 29), QPoint(13, 9), QPoint(39, 0), QPoint(22, 17)}) {
    // Has to be repeated in each round because the click ends the eyedropper.
    ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
    click(p.x(), p.y());
    const std::uint32_t lab = labOf(p.x(), fileY(p.y()));
    seen.push_back(lab);
    expectLab(picked(), lab, "pixel");
    // The next click is an ordinary click.
    plant();
    // A different column from the sampled one; a view still in eyedropper mode would overwrite the
    // planted colour.
    click(p.x() == 0 ? 1 : 0, p.y());
    EXPECT_NEAR(picked().l, 1.0, 1e-6);
  }
  // The pixels differ, or the positions prove nothing.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[3]);
}

TEST_F(EyeDropper, AnAverageColourIsTakenOverTheFootprintCentredOnThePoint) {
  // Lopsided, so that a footprint turned or mirrored samples other pixels.
  footprint(5, 5,
            "##..."
            "###.."
            ".####"
            "..#.#"
            "...##");
  // The centre is design pixel (17, 18), so the 5 x 5 block covers columns 15 to 19 and rows 16 to
  // 20, well inside the design.
  const int cx = 17, cy = 11, fx = cx, fy = fileY(cy);
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_SingleAverageColor), S_OK);
  click(cx, cy);
  std::uint64_t sum[3] = {}, n = 0;
  std::uint32_t darkest = 0, lightest = 0;
  // 256 lies above any L byte, so the first pixel inside becomes the darkest. The lightest starts
  // at 0 and needs the flag, or a first pixel with L = 0 would not be recorded.
  unsigned int darkL = 256, lightL = 0;
  bool any = false;
  for (unsigned int r = 0; r < 5; ++r)
    for (unsigned int c = 0; c < 5; ++c) {
      if (!inside(r, c)) continue;
      // Half of 5, rounded down, is 2: cell (0, 0) of the footprint lies two pixels left of and
      // two below the clicked one.
      const std::uint32_t p = labOf(fx - 2 + int(c), fy - 2 + int(r));
      sum[0] += L(p), sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF, ++n;
      // The strict comparisons keep the first of several pixels with equal L, in the order of rows
      // upward and columns to the right.
      if (L(p) < darkL) darkL = L(p), darkest = p;
      if (L(p) > lightL || !any) lightL = L(p), lightest = p;
      any = true;
    }
  // Thirteen cells are marked in the text above; another count would mean that the mask was read
  // differently from how it was written.
  ASSERT_EQ(n, 13u);
  // If both were equal, the checks below could not tell exchanged darkest and lightest colours.
  ASSERT_NE(darkL, lightL);
  // Each channel is averaged by itself and cut to a whole number: a sum of 100 over 13 pixels
  // gives 7.
  const auto average = std::uint32_t((sum[0] / n) << 16 | (sum[1] / n) << 8 | (sum[2] / n));
  expectLab(picked(), average, "average");
  unsigned long got[3] = {}, want[3] = {};
  // Read before the expected values are set, which overwrites the design's colours.
  ASSERT_EQ(design->GetAverageEyeDropperColor(&got[0], &got[1], &got[2]), S_OK);
  // The design's own conversion of the expected pixels is the oracle of its display colours.
  ASSERT_EQ(design->SetAverageEyeDropperColorLab(average, darkest, lightest), S_OK);
  ASSERT_EQ(design->GetAverageEyeDropperColor(&want[0], &want[1], &want[2]), S_OK);
  EXPECT_EQ(got[0], want[0]);
  EXPECT_EQ(got[1], want[1]) << "darkest";
  EXPECT_EQ(got[2], want[2]) << "lightest";
  EXPECT_EQ(cursors->area->taken, 1);
  EXPECT_EQ(cursors->area->given, 1);
  EXPECT_EQ(view->m_eEyeDropperMode, 0);
}

TEST_F(EyeDropper, LayerAveragesAreOneRecordPerModelUnderTheFootprintFromThePoint) {
  footprint(4, 3,
            "#..#"
            "##.#"
            ".###");
  // Design pixel (9, 9) is here the lower left cell of the footprint and not its centre: the block
  // covers columns 9 to 12 and rows 9 to 11.
  const int cx = 9, cy = 20, fx = cx, fy = fileY(cy);
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_LayerAverageColor), S_OK);
  click(cx, cy);
  int count = 0;
  _structEyeDropper* records = nullptr;
  ASSERT_EQ(design->GetEyeDropperStructure(&count, &records), S_OK);
  const std::vector<_structEyeDropper> got(records, records + count);
  CoTaskMemFree(records);
  ASSERT_EQ(unsigned(count), models());
  // Set by the branches below. Without them the loop would also pass over a design with no screen
  // or no picture.
  bool sawScreen = false, sawPicture = false;
  for (unsigned short i = 0; i < count; ++i) {
    const _structEyeDropper& e = got[i];
    EXPECT_EQ(e.usPackageNr, 0);
    EXPECT_EQ(e.usModelPos, i);
    EXPECT_EQ(e.usControlNr, i);
    EXPECT_EQ(e.boState, 1);
    EXPECT_EQ(e.boSelected, 1);
    int bytes = 0;
    ASSERT_EQ(model(i)->GetBytesPerPixel(&bytes), S_OK);
    std::uint64_t sum[3] = {}, n = 0;
    for (unsigned int r = 0; r < 3; ++r)
      for (unsigned int c = 0; c < 4; ++c)
        if (inside(r, c)) {
          const std::uint32_t v = modelPixel(i, fx + int(c), fy + int(r));
          // Splits the raw pixel from the lowest byte up; for a model of one byte per pixel only
          // sum[0] is used.
          for (int k = 0; k < 3; ++k) sum[k] += (v >> (8 * k)) & 0xFF;
          ++n;
        }
    ASSERT_EQ(n, 8u);
    if (bytes == 1) {
      _EModelType kind{};
      ASSERT_EQ(model(i)->GetModelType(&kind), S_OK);
      EXPECT_EQ(e.eModelType, kind);
      EXPECT_EQ(e.uiColor, sum[0] / n) << "model " << i;
      sawScreen |= kind == ModelType_Screen;
    } else if (bytes == 4) {
      EXPECT_EQ(e.eModelType, ModelType_Picture);
      // The picture's lowest byte ends up highest in the record: averages of 0x6B, 0x61 and 0x12,
      // lowest byte first, give 0x6B6112.
      EXPECT_EQ(e.uiColor, (sum[0] / n) << 16 | (sum[1] / n) << 8 | (sum[2] / n)) << "model " << i;
      sawPicture = true;
    }
  }
  EXPECT_TRUE(sawScreen && sawPicture);
  EXPECT_EQ(cursors->area->given, cursors->area->taken);
}

TEST_F(EyeDropper, AnEmptyFootprintOrNoPipelineWritesNothingAndEndsTheEyeDropper) {
  // No cell is inside, so there is nothing to average; a division by the pixel count must not
  // happen.
  footprint(3, 3, ".........");
  for (const int mode : {EyeDropperMode_SingleAverageColor, EyeDropperMode_LayerAverageColor}) {
    ASSERT_EQ(design->SwitchEyeDropper(_EEyeDropperMode(mode)), S_OK);
    plant();
    // Switched on again after planting, so the click meets an active eyedropper.
    ASSERT_EQ(design->SwitchEyeDropper(_EEyeDropperMode(mode)), S_OK);
    click(10, 10);
    EXPECT_NEAR(picked().l, 1.0, 1e-6) << mode;
    EXPECT_EQ(view->m_eEyeDropperMode, 0);
    EXPECT_EQ(cursors->area->given, cursors->area->taken);
  }
  // From here on the view has no pipeline to sample with. The colour planted in the loop is still
  // in the design, so it serves for this click as well.
  view->ReleaseRenderPipeline();
  ASSERT_EQ(design->SwitchEyeDropper(EyeDropperMode_SingleColor), S_OK);
  click(10, 10);
  EXPECT_NEAR(picked().l, 1.0, 1e-6);
  EXPECT_EQ(view->m_eEyeDropperMode, 0);
  EXPECT_EQ(view->m_inEventParam, 0);
}

}  // namespace

}  // namespace image_view_eyedropper_test
