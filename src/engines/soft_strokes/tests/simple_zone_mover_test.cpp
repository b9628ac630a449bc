// The simple zone mover's walk in 1024² zones against the same walk on a plain array.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/interfaces/simple_zone_mover.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/random15.h"
#include "testsupport/error_record.h"

namespace veyra::soft_strokes::test {
namespace simple_zone_mover_test {
namespace {

// The plane is larger than a 1024² zone in both directions, so the walk has to move the zone. An
// overlap of 2 on both sides of a position gives 2 + 1 + 2 = 5 pixels.
constexpr unsigned kW = 3000, kH = 2500, kOverlap = 2;

// Visits positions one after the other: writes (or checks) a 5 × 5 rectangle of 32-bit
// step numbers at each; the oracle does the same on an array.
class Walker : public ComObject<Walker, ISimpleZoneMoverCB> {
 public:
  // ox and oy place the rectangle's corner inside the zone and can be negative at the plane's
  // edge. The zone is column-major with zoneH pixels per column. Returning 1 sends the mover on to
  // *nx, *ny, and returning 0 ends the walk.
  char ApplyToZoneBuffer(void* buffer, int ox, int oy, unsigned int, unsigned int zoneH, unsigned int w, unsigned int h,
                         unsigned int* nx, unsigned int* ny) override {
    auto* zone = static_cast<std::uint32_t*>(buffer);
    // The mover passes just the place inside the zone. The plane position comes from the walker's
    // own path, which ties each zone pixel to an oracle pixel independently of the mover.
    const auto [x, y] = path[step];
    for (unsigned c = 0; c < w; ++c)
      for (unsigned r = 0; r < h; ++r) {
        // c and r are unsigned, so a position left of or below the plane becomes a large number
        // that the upper bounds reject: x = 0 with c = 0 gives 4294967294, not -2.
        const long long zx = ox + int(c), zy = oy + int(r), px = x - int(kOverlap) + c, py = y - int(kOverlap) + r;
        if (zx < 0 || zy < 0 || px < 0 || py < 0 || px >= kW || py >= kH) continue;
        std::uint32_t& z = zone[zx * zoneH + zy];
        if (check)
          mismatches += z != oracle[px * kH + py];
        else
          z = oracle[px * kH + py] = step + 1;
      }
    if (++step == path.size()) return 0;
    *nx = path[step].first;
    *ny = path[step].second;
    return 1;
  }
  std::vector<std::pair<int, int>> path;
  // Starts with 7, the value planeOf clears the plane to, so pixels not yet visited agree as well.
  std::vector<std::uint32_t> oracle = std::vector<std::uint32_t>(std::size_t{kW} * kH, 7);
  std::size_t step = 0;
  bool check = false;
  int mismatches = 0;
};

// The zone's pixel size has to equal the plane's, which is why both calls get the same bytes.
ComPtr<ISimpleZoneMover> planeOf(unsigned bytes) {
  auto m = createInstance<ISimpleZoneMover>(CLSID_SimpleZoneMover);
  EXPECT_EQ(m->SetSizeAndClear(kW, kH, bytes, 7), S_OK) << veyra::test::errorText(m.Get()).toStdString();
  EXPECT_EQ(m->SetZoneBufferSize(1024, 1024, bytes), S_OK);
  return m;
}

// A walk with short steps and long jumps, edges included; written, then read back.
void walkAndCheck(unsigned seed) {
  auto m = planeOf(4);
  auto walker = makeComObject<Walker>();
  Random15 rnd(seed);
  int x = 0, y = 0;
  for (int i = 0; i < 4000; ++i) {
    const bool jump = rnd.next() % 50 == 0;
    // One move in fifty is a jump. The generator's largest value, 32767, gives 32767 × 3000 /
    // 32768 = 2999, the last column. Other moves go -3 to 3 pixels and are clamped to the plane.
    x = jump ? rnd.next() * int(kW) / 32768 : std::clamp(x + rnd.next() % 7 - 3, 0, int(kW) - 1);
    y = jump ? rnd.next() * int(kH) / 32768 : std::clamp(y + rnd.next() % 7 - 3, 0, int(kH) - 1);
    walker->path.push_back({x, y});
  }
  ASSERT_EQ(m->SetZoneMoverCB(walker.Get(), kOverlap, kOverlap), S_OK);
  ASSERT_EQ(m->StartAt(walker->path[0].first, walker->path[0].second), S_OK);
  // Moving far away writes the last zone back; then every rectangle is read again.
  walker->check = true;
  // The first walk left step at the path's size, so it must be rewound before the callback indexes
  // the path again. By now the oracle is finished, and where rectangles overlap both sides must
  // show the later step.
  walker->step = 0;
  ASSERT_EQ(m->StartAt(walker->path[0].first, walker->path[0].second), S_OK);
  EXPECT_EQ(walker->mismatches, 0);
}

TEST(SimpleZoneMoverTest, StartAtWalkEqualsTheWalkOnAnArray) { walkAndCheck(1); }

TEST(SimpleZoneMoverTest, ObjectsOnTwoThreadsKeepTheirOwnPlanes) {
  // Each thread builds its own mover, walker and oracle, so a plane or zone shared between movers
  // would show up as mismatches.
  std::thread a(walkAndCheck, 2), b(walkAndCheck, 3);
  a.join();
  b.join();
}

TEST(SimpleZoneMoverTest, ClearAndBufferPointerUseThePlanesPixelSize) {
  auto m = createInstance<ISimpleZoneMover>(CLSID_SimpleZoneMover);
  // A 2-byte plane keeps the low 16 bits of the clear value: 65539 - 65536 = 3.
  ASSERT_EQ(m->SetSizeAndClear(40, 30, 2, 65539), S_OK);
  ASSERT_EQ(m->SetZoneBufferSize(16, 16, 2), S_OK);
  auto stop = createInstance<ISimpleZoneMoverCB>(CLSID_SimpleZoneMoverCB);
  ASSERT_EQ(m->SetZoneMoverCB(stop.Get(), 1, 1), S_OK);
  char* p = nullptr;
  unsigned stride = 0;
  ASSERT_EQ(m->GetBufferAt(20, 20, &p, &stride), S_OK);
  // The stride is the zone's height in pixels, not in bytes.
  EXPECT_EQ(stride, 16u);
  std::uint16_t v = 0;
  std::memcpy(&v, p, 2);
  EXPECT_EQ(v, 3);
  // A write through the pointer goes back with the zone.
  v = 500;
  // 2 × stride bytes is one whole column of 2-byte pixels, so this writes the pixel at (21, 20).
  std::memcpy(p + 2 * stride, &v, 2);
  // The two positions are 18 apart and a 16-pixel zone cannot hold both, so this call forces the
  // zone to move and the next one to read the pixel back from the plane.
  ASSERT_EQ(m->GetBufferAt(2, 2, &p, &stride), S_OK);
  ASSERT_EQ(m->GetBufferAt(20, 20, &p, &stride), S_OK);
  std::memcpy(&v, p + 2 * stride, 2);
  EXPECT_EQ(v, 500);
}

TEST(SimpleZoneMoverTest, RefusesPixelSizesAndCallsItCannotServe) {
  auto m = createInstance<ISimpleZoneMover>(CLSID_SimpleZoneMover);
  EXPECT_EQ(m->setSize(10, 10, 3), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 6);
  EXPECT_EQ(m->setSize(0, 10, 1), E_FAIL) << "an empty plane";
  ASSERT_EQ(m->setSize(10, 10, 1), S_OK);
  // A walk needs a zone buffer first.
  EXPECT_EQ(m->StartAt(1, 1), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 7);
  // Four bytes per pixel do not match the 1-byte plane set above.
  EXPECT_EQ(m->SetZoneBufferSize(8, 8, 4), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 6);
  ASSERT_EQ(m->SetZoneBufferSize(8, 8, 1), S_OK);
  char* p = nullptr;
  unsigned stride = 0;
  // Fetching a pointer works without a callback, whereas the walk below needs one.
  EXPECT_EQ(m->GetBufferAt(5, 5, &p, &stride), S_OK);
  EXPECT_EQ(m->StartAt(1, 1), E_FAIL) << "no callback";
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 7);
}

}  // namespace
}  // namespace simple_zone_mover_test
}  // namespace veyra::soft_strokes::test
