// The airbrush kind replayed from its generator's first values, and its grain modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/cursor_applier.h"
#include "framework/interfaces/cursor_creator.h"
#include "platform/random15.h"
#include "services/service_registry/service_registry.h"

namespace veyra::soft_strokes::test {
namespace spray_applier_test {
namespace {

// The applier takes its cursor from the brushlet manager published for the whole process. SetUp
// therefore has to publish it before a dab, and TearDown takes it back so that it does not reach
// the next test.
class SprayApplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
    ASSERT_EQ(mgr->SetSize(9, 100), S_OK);
    ASSERT_EQ(mgr->SetCursorType(BodyType_Box), S_OK);
    ASSERT_EQ(mgr->SetBorderTone(100), S_OK);
    DllSetBrushletMgr(mgr.Get());
  }
  void TearDown() override { DllReleaseBrushletMgr(); }

  // The dot parameters are merely stored here. A range that runs backwards is accepted and refused
  // at the first dab.
  ComPtr<ICursorApplier> spray(unsigned minDot, unsigned maxDot, unsigned density, _ESprayPatternMode pattern) {
    auto a =
        lineops::createEngine<ICursorApplier>(CLSID_CursorApplier, {PixmapType_L08Expanded, CursorApplierKind_Spray});
    EXPECT_EQ(a->SetSprayDotParameter(minDot, maxDot, density, 0, AirBrushMode_Soft, pattern), S_OK);
    EXPECT_EQ(a->SetBlendColor(200), S_OK);
    return a;
  }
  // Stamps one dab at full pressure with the cursor's corner on the corner of a 9 × 9 zone,
  // through the same callback interface that a zone mover uses.
  static void dab(ICursorApplier* a, std::vector<std::uint8_t>& zone, unsigned size = 9) {
    ComPtr<IZoneMoverCB> cb;
    ASSERT_EQ(a->QueryInterface(iid_of<IZoneMoverCB>(), reinterpret_cast<void**>(cb.ReleaseAndGetAddressOf())), S_OK);
    cb->ApplyCursorToZoneBuffer(zone.data(), 0, 0, 9, 9, size, size, 9, 9, 1023, 0);
  }
  ComPtr<IBrushletMgr> mgr;
};

TEST_F(SprayApplierTest, OneDotPerDabReplaysFromTheGeneratorsStart) {
  // The 1 × 1 dot the applier builds from the cursor.
  _ESoftType soft = SoftType_Linear;
  mgr->GetSoftType(&soft);
  ComPtr<IArea> dotArea;
  ASSERT_EQ(createInstance<ICursorCreator>(CLSID_CursorCreator)
                ->CreateCursorArea(1, 1, 1, 255, 255, soft, BodyType_Box, 1, dotArea.ReleaseAndGetAddressOf()),
            S_OK);
  void* raw = nullptr;
  dotArea->GetRawBufferPointer(&raw);
  // The dot is a single pixel, so its one tone is the whole brush.
  const int s = *static_cast<std::uint8_t*>(raw);
  dotArea->ReleaseRawBuffer();

  // Density 0 still places one dot; size 0 is 1 × 1; gauss 0 spreads by √u.
  auto a = spray(0, 0, 0, SprayPatternMode_PreventSamePoints);
  // Seeded once for all three dabs because the applier's generator also runs on from dab to dab.
  // The draws below must keep its order: index, then radius and angle for each attempt.
  Random15 rnd(1);
  std::vector<std::uint8_t> zone(81, 0), want(81, 0);
  for (int n = 0; n < 3; ++n) {
    dab(a.Get(), zone);
    rnd.next();  // the dot index, r(0)
    // 4√2 is the distance from the centre to a corner of the 9 × 9 square, so a draw can land
    // outside it and has to be repeated.
    const double rx = 4 * 1.4142135623730951;
    for (int attempt = 0; attempt <= 10; ++attempt) {
      const double R = rx * std::pow(rnd.next() * (1.0 / 32767), 0.5);
      const double t = rnd.next() * (2 * 3.14159265358979323846 / 32767);
      const int px = static_cast<int>(std::cos(t) * R + 4), py = static_cast<int>(std::sin(t) * R + 4);
      // Attempt 10 draws its two numbers but places nothing. Leaving it out would put the replay
      // two values behind the generator for the next dab.
      if (attempt == 10 || px < 0 || px > 8 || py < 0 || py > 8) continue;
      std::uint8_t& d = want[px * 9 + py];
      // Blends towards 200 by the dot's tone. With d = 0 and s = 255 the result is (200 × 256) >>
      // 8 = 200. When d is above 200 the result is lower than d, and the next line drops it.
      const int v = d + (((200 - d) * (((s * 256) >> 8) + 1)) >> 8);
      if (v > d) d = static_cast<std::uint8_t>(v);
      break;
    }
    // The zone is compared after every dab, so a failure names the first one that went astray.
    ASSERT_EQ(zone, want) << "dab " << n;
  }
}

TEST_F(SprayApplierTest, ReusedPositionsRepeatTheGrainAndDotsOnlyRaise) {
  // One dot size: every dab stamps the same dots at the same positions.
  auto a = spray(2, 2, 40, SprayPatternMode_ReUsePosAndValue);
  std::vector<std::uint8_t> first(81, 0), second(81, 0);
  dab(a.Get(), first);
  dab(a.Get(), second);
  EXPECT_EQ(first, second);
  // Two empty zones would also be equal, so the grain must have left something.
  EXPECT_NE(first, std::vector<std::uint8_t>(81, 0));
  std::vector<std::uint8_t> full(81, 255);
  dab(a.Get(), full);
  // Every pixel is already above the blend colour 200, so no dot may change it.
  EXPECT_EQ(full, std::vector<std::uint8_t>(81, 255));
}

TEST_F(SprayApplierTest, RefusesDotSizesThatRunBackwardsAndAChangedCursor) {
  auto backwards = spray(4, 2, 50, SprayPatternMode_PreventSamePoints);
  std::vector<std::uint8_t> zone(81, 0);
  try {
    dab(backwards.Get(), zone);
    ADD_FAILURE() << "no exception";
  } catch (const CVeyraException& e) {
    // The exception leaves the callback itself, since ApplyCursorToZoneBuffer has no result to
    // return.
    EXPECT_EQ(e.errNumber(), 8);
  }
  auto a = spray(1, 2, 50, SprayPatternMode_PreventSamePoints);
  // This dab settles the applier on a 9 × 9 cursor, and the 20 × 20 one below is then refused
  // although its zone is large enough.
  dab(a.Get(), zone);
  ComPtr<IZoneMoverCB> cb;
  a->QueryInterface(iid_of<IZoneMoverCB>(), reinterpret_cast<void**>(cb.ReleaseAndGetAddressOf()));
  std::vector<std::uint8_t> larger(400, 0);
  EXPECT_THROW(cb->ApplyCursorToZoneBuffer(larger.data(), 0, 0, 20, 20, 20, 20, 20, 20, 1023, 0), CVeyraException);
}

}  // namespace
}  // namespace spray_applier_test
}  // namespace veyra::soft_strokes::test
