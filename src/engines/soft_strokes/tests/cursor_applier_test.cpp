// The cursor applier's kinds against their formulas, and its brush sampling at scaled
// sizes against an oracle that reads the paint cursor's own brush.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "engines/soft_strokes/cursor_applier_p.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/error_record.h"

namespace veyra::soft_strokes::test {
namespace cursor_applier_test {
namespace {

// Checks the cursor applier in two ways: the arithmetic of DabOp on its own, from a table of
// worked cases, and whole dabs stamped into small zone buffers through the engine. The fixture
// publishes a 9 × 9 brush through the brushlet manager and reads the same brush back, so that
// expected pixels can be computed beside the engine's. Zones and brushes are indexed by column,
// then row. The last test covers refused calls and a dab with no manager published.
TEST(DabOpTest, KindsCombineAsTheirFormulas) {
  struct Case {
    int kind, intensity, pressure, blend, s, d, want;
  } cases[] = {
      {CursorApplierKind_Max, 255, 1023, 255, 200, 100, 200},
      {CursorApplierKind_Max, 255, 1023, 255, 200, 230, 230},
      {CursorApplierKind_Min, 255, 1023, 255, 200, 100, 100},
      {CursorApplierKind_Min, 255, 1023, 255, 200, 230, 200},
      {CursorApplierKind_PressureBlend, 255, 1023, 255, 255, 0, 255},
      {CursorApplierKind_Blend, 255, 1023, 0, 128, 200, 100},
      // (255 × 1) >> 8 = 0: the lowest intensity leaves the pixel.
      {CursorApplierKind_Blend, 0, 1023, 0, 255, 200, 200},
      // k = 255 × 511 / 1023 + 1 = 128; (200 × 128) >> 8 = 100.
      {CursorApplierKind_PressureMax, 255, 511, 0, 200, 40, 100},
      {CursorApplierKind_PressureMax, 255, 511, 0, 200, 140, 140},
      // Blending up: a = ((100 × 128) >> 8) + 1 = 51; 10 + (51 × 190 >> 8) = 47.
      {CursorApplierKind_PressureBlend, 255, 511, 200, 100, 10, 47},
      {CursorApplierKind_FixSizeMax, 0, 0, 0, 7, 3, 7},
  };
  for (const Case& c : cases) {
    // DabOp takes the blend value before the intensity, unlike the table's columns.
    DabOp op{c.kind, c.blend, c.intensity, c.pressure, 0};
    EXPECT_EQ(op(c.s, c.d), c.want) << "kind " << c.kind << " s " << c.s << " d " << c.d;
  }
}

// SetUp publishes the manager that the scaled kinds take their brush from, so it has to run before
// the first dab; TearDown withdraws it so that it does not stay published for a later test.
class CursorApplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
    ASSERT_EQ(mgr->SetSize(9, 100), S_OK);
    DllSetBrushletMgr(mgr.Get());
  }
  void TearDown() override { DllReleaseBrushletMgr(); }

  ComPtr<ICursorApplier> applier(int type, int kind) {
    return lineops::createEngine<ICursorApplier>(CLSID_CursorApplier, {type, kind});
  }
  // The pixels are copied before the buffer is released, so the vector stays valid once the area
  // is gone. With one byte per pixel, w * h is also the byte count.
  std::vector<std::uint8_t> brush() {
    ComPtr<IArea> area;
    EXPECT_EQ(mgr->GetCursorArea(PixmapType_L08Expanded, area.ReleaseAndGetAddressOf()), S_OK);
    unsigned w = 0, h = 0;
    area->GetWidthPixel(&w);
    area->GetHeightPixel(&h);
    void* raw = nullptr;
    area->GetRawBufferPointer(&raw);
    std::vector<std::uint8_t> v(static_cast<std::uint8_t*>(raw), static_cast<std::uint8_t*>(raw) + w * h);
    area->ReleaseRawBuffer();
    return v;
  }
  ComPtr<IBrushletMgr> mgr;
};

TEST_F(CursorApplierTest, ScaledKindSamplesTheBrushAtEverySizeAndClipsToTheZone) {
  const std::vector<std::uint8_t> b = brush();
  ASSERT_EQ(b.size(), 81u);
  for (unsigned size : {9u, 5u, 3u, 1u}) {
    auto a = applier(PixmapType_L08Expanded, CursorApplierKind_Max);
    // Width and height differ so that a swapped stride would show.
    const unsigned zw = 12, zh = 10;
    std::vector<std::uint8_t> zone(zw * zh, 0), want(zw * zh, 0);
    // The dab hangs one column and one row off the zone's left and bottom.
    a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), -1, -1, zw, zh, size, size, 9, 9, 1023, 0);
    // e is the scale, and hx moves the sample to the middle of the brush pixels that one dab pixel
    // stands for: at size 3, 1 / e = 3 and hx = 1, so dab pixel (1, 1) reads brush pixel (4, 4),
    // the centre.
    const double e = size / 9.0;
    const unsigned hx = static_cast<unsigned>(std::trunc(1 / e)) >> 1;
    for (unsigned i = 0; i < size; ++i)
      for (unsigned j = 0; j < size; ++j) {
        const int x = static_cast<int>(i) - 1, y = static_cast<int>(j) - 1;
        // At size 1 this skips the only pixel, so the zone has to stay all zero.
        if (x < 0 || y < 0) continue;
        const unsigned col = static_cast<unsigned>(std::trunc(i / e)) + hx, row = j * 9 / size + hx;
        want[x * zh + y] = b[col * 9 + row];
      }
    EXPECT_EQ(zone, want) << "size " << size;
  }
}

TEST_F(CursorApplierTest, ColourPixelsCombineEachChannelAndKeepAlpha) {
  const std::vector<std::uint8_t> b = brush();
  auto a = applier(PixmapType_TrCExpanded, CursorApplierKind_Blend);
  a->SetBlendColor(0x00FF0000u);
  // The three colour bytes differ, so a mix-up of channels changes the result.
  std::vector<std::uint32_t> zone(81, 0x80102030u);
  a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 9, 9, 9, 9, 9, 9, 1023, 0);
  // The test sets no intensity on the applier, so these expected values rest on its default being
  // 255.
  const DabOp red{CursorApplierKind_Blend, 0xFF, 255, 1023, 0}, other{CursorApplierKind_Blend, 0, 255, 1023, 0};
  for (unsigned k = 0; k < 81; ++k) {
    const std::uint32_t want = 0x80000000u | (static_cast<std::uint32_t>(red(b[k], 0x10)) << 16) |
                               (static_cast<std::uint32_t>(other(b[k], 0x20)) << 8) | other(b[k], 0x30);
    ASSERT_EQ(zone[k], want) << k;
  }
}

TEST_F(CursorApplierTest, FixedSizeKindStampsItsOwnBrushWhole) {
  auto a = applier(PixmapType_L08Expanded, CursorApplierKind_FixSizeMax);
  std::vector<std::uint8_t> zone(15 * 15, 0);
  // No brush yet: nothing.
  a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 15, 15, 3, 3, 15, 15, 0, 0);
  EXPECT_EQ(zone, std::vector<std::uint8_t>(15 * 15, 0));
  ASSERT_EQ(a->SetFixSizeCursor(15, 15, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse), S_OK);
  // Same body type: the first brush stays, although the width differs.
  ASSERT_EQ(a->SetFixSizeCursor(7, 7, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse), S_OK);
  // The call passes a 3 × 3 scaled size and pressure 0, yet the 15 × 15 brush must reach its full
  // value at the centre, 7 × 15 + 7: neither argument weakens this kind.
  a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 15, 15, 3, 3, 15, 15, 0, 0);
  EXPECT_EQ(zone[7 * 15 + 7], 255);
  EXPECT_EQ(zone[0], 0);
  // A brush that is not the call's maximum size is refused rather than read past.
  EXPECT_THROW(a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 15, 15, 3, 3, 16, 16, 0, 0),
               CVeyraException);
}

TEST_F(CursorApplierTest, KindsRefuseWhatTheyDoNotServe) {
  EXPECT_EQ(applier(PixmapType_L08Expanded, CursorApplierKind_Min)
                ->SetFixSizeCursor(3, 3, 1, 255, 0, SoftType_Linear, BodyType_Box),
            E_NOTIMPL);
  EXPECT_EQ(applier(PixmapType_L08Expanded, CursorApplierKind_Min)->SetIntensity(5), S_OK);
  for (int kind : {3, 4, 9, -1}) {
    auto create = createInstance<IVeyraCreate>(CLSID_CursorApplier);
    // The record is the pixmap type and then the kind, 32 bits each, handed over as raw bytes.
    std::int32_t record[] = {PixmapType_L08Expanded, kind};
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(record), sizeof record), E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(create.Get()), 6);
    EXPECT_FALSE(create.As<ICursorApplier>());
  }
  // Without a published manager the first dab of a scaled kind has no brush: error 7.
  DllReleaseBrushletMgr();
  // Creation succeeds without a manager; only the dab needs one.
  auto a = applier(PixmapType_L08Expanded, CursorApplierKind_Max);
  std::vector<std::uint8_t> zone(81, 0);
  // A plain try block, because the error number has to be checked as well as the throw.
  try {
    a.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 9, 9, 9, 9, 9, 9, 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 7);
  }
}

}  // namespace
}  // namespace cursor_applier_test
}  // namespace veyra::soft_strokes::test
