// A stroke traced through the zone mover into a memory-mapped plane far larger than its
// zone, against the same dabs stamped into a plain array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/cursor_applier.h"
#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/zone_mover.h"
#include "testsupport/error_record.h"
#include "tracer_fixture.h"

namespace veyra::soft_strokes::test {
namespace zone_mover_test {
namespace {

using Points = std::vector<std::pair<int, int>>;

// The plain plane the oracle paints into: column-major, W columns of H.
struct Plane {
  unsigned w, h;
  // The initialiser reads w and h, so it has to stay declared after them.
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(std::size_t{w} * h, 0);
};

// Builds the brush with the same shape arguments that mover() gives its applier. If one side
// changes, the other must follow, or the oracle paints a different dab. The pixels are copied
// before the raw buffer is released.
std::vector<std::uint8_t> cosineBrush(unsigned size) {
  auto creator = createInstance<ICursorCreator>(CLSID_CursorCreator);
  ComPtr<IArea> area;
  EXPECT_EQ(creator->CreateCursorArea(size, size, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse, 1,
                                      area.ReleaseAndGetAddressOf()),
            S_OK);
  void* raw = nullptr;
  area->GetRawBufferPointer(&raw);
  std::vector<std::uint8_t> b(static_cast<std::uint8_t*>(raw), static_cast<std::uint8_t*>(raw) + size * size);
  area->ReleaseRawBuffer();
  return b;
}

// Max-stamps a size² brush centred on every reported position; wrap folds a position of
// the endless plane into the plane (a repeat without drop).
void stampOracle(Plane& p, const std::vector<Report>& at, const std::vector<std::uint8_t>& brush, unsigned size,
                 bool wrap) {
  // Matches the mover's own centring: size 15 has 7 pixels on each side of the centre, while size
  // 4 would have 1 before it and 2 after.
  const int left = static_cast<int>(size - size / 2 - 1);
  for (const Report& r : at)
    for (unsigned i = 0; i < size; ++i)
      for (unsigned j = 0; j < size; ++j) {
        long long x = r.x - left + static_cast<int>(i), y = r.y - left + static_cast<int>(j);
        if (wrap) {
          // The remainder keeps the sign of x, so the width is added before a second remainder:
          // with w = 300, -3 gives -3, then 297.
          x = ((x % p.w) + p.w) % p.w;
          y = ((y % p.h) + p.h) % p.h;
        }
        if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
        std::uint8_t& d = p.px[x * p.h + y];
        // The larger value wins, so overlapping dabs give the same plane in whatever order they
        // are stamped.
        d = std::max(d, brush[i * size + j]);
      }
}

class ZoneMoverTest : public ::testing::Test {
 protected:
  static constexpr unsigned kBrush = 15;

  // Opens a mapping of one byte per pixel and drops its view at once, since the mover maps views
  // of its own. These file calls report success as 1, not as S_OK.
  ComPtr<IMemMappedFile> planeFile(const Plane& p) {
    ComPtr<IMemMappedFile> f;
    CreateMemMappedFile(f.ReleaseAndGetAddressOf());
    EXPECT_EQ(f->Open("", -1, PAGE_READWRITE, std::uint64_t{p.w} * p.h, 0, FILE_MAP_ALL_ACCESS, 0), 1);
    f->UnmapViewOfFile();
    return f;
  }
  // Maps the whole plane for reading and copies it out, because the pointer is void once the view
  // is unmapped.
  std::vector<std::uint8_t> contents(IMemMappedFile* f, const Plane& p) {
    EXPECT_EQ(f->MapViewOfFile(FILE_MAP_READ, 0, 0), 1);
    const auto* b = static_cast<const std::uint8_t*>(f->GetBuffer());
    std::vector<std::uint8_t> v(b, b + p.px.size());
    f->UnmapViewOfFile();
    return v;
  }
  // The order of the calls matters: the zone is cut to the plane's size, and the cursor is checked
  // against the zone. The plane has to be set first and the cursor size after the zone.
  ComPtr<IZoneMover> mover(IMemMappedFile* f, const Plane& p, unsigned zone, bool repeated) {
    auto m = lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
    EXPECT_EQ(m->SetMemMappedFile(f, p.w, p.h, 0, DropKind_None, repeated ? 1 : 0), S_OK);
    EXPECT_EQ(m->SetZoneBufferSize(zone, zone), S_OK);
    EXPECT_EQ(m->SetZoneCursorSize(kBrush, kBrush), S_OK);
    auto applier = lineops::createEngine<ICursorApplier>(CLSID_CursorApplier,
                                                         {PixmapType_L08Expanded, CursorApplierKind_FixSizeMax});
    // The fixed cursor has the size announced to SetZoneCursorSize, which is also the brush size
    // that the oracle stamps.
    EXPECT_EQ(applier->SetFixSizeCursor(kBrush, kBrush, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse), S_OK);
    EXPECT_EQ(m->SetZoneMoverCB(applier.As<IZoneMoverCB>().Get()), S_OK);
    return m;
  }
  // Traces through the mover and, separately, records what the tracer reports.
  std::vector<Report> trace(const ComPtr<IZoneMover>& m, const Points& pts, _EPolygonType type, unsigned d) {
    auto tracer = createInstance<ILineTracer>(CLSID_LineTracer);
    auto polygon = polygonOf(pts);
    double traced = 0;
    auto cb = makeComObject<RecordingCB>();
    EXPECT_EQ(tracer->Do(polygon.Get(), type, d, &traced, 0, nullptr, nullptr, 0, cb.Get()), S_OK);
    // Without this reset the second run would begin with the first run's leftover distance, and
    // its dabs would not lie on the recorded positions.
    traced = 0;
    EXPECT_EQ(tracer->Do(polygon.Get(), type, d, &traced, 0, nullptr, nullptr, 0, m.As<ILineTracerCB>().Get()), S_OK)
        << veyra::test::errorText(tracer.Get()).toStdString();
    return cb->reports;
  }
};

TEST_F(ZoneMoverTest, FileStrokeAcrossViewsAndZonesEqualsDabsOnAnArray) {
  // 60,000,000 bytes at 10 MiB per view need several views. The requested 4000² zone is cut to
  // 4000 × 3000, which is itself larger than one view.
  Plane oracle{20000, 3000};
  auto f = planeFile(oracle);
  auto m = mover(f.Get(), oracle, 4000, false);
  // Crosses the plane with zone moves, runs past its edges and ends with the last flag.
  const Points pts{{-5, 10}, {9000, 2995}, {19990, 1500}, {12000, 4}, {20010, 3010}};
  const auto dabs = trace(m, pts, PolygonType_Opened, 3);
  // Guards against a tracer that reports next to nothing, which would make the comparison below
  // pass with little painted.
  ASSERT_GT(dabs.size(), 1000u);
  stampOracle(oracle, dabs, cosineBrush(kBrush), kBrush, false);
  EXPECT_TRUE(contents(f.Get(), oracle) == oracle.px);
}

TEST_F(ZoneMoverTest, RepeatedBufferAssemblesADabAcrossTheRepeatCorner) {
  Plane oracle{300, 200};
  auto f = planeFile(oracle);
  auto m = mover(f.Get(), oracle, 100, true);
  // Around the corner (0, 0): the dabs there come from four pieces.
  const Points pts{{-20, -10}, {6, 3}, {-3, 8}, {2, -6}};
  // The points lie on both sides of (0, 0), so the oracle has to fold them: (-20, -10) lands at
  // (280, 190).
  const auto dabs = trace(m, pts, PolygonType_Closed, 2);
  stampOracle(oracle, dabs, cosineBrush(kBrush), kBrush, true);
  EXPECT_TRUE(contents(f.Get(), oracle) == oracle.px);
}

TEST_F(ZoneMoverTest, RefusesWhatItCannotServe) {
  // Neither type has a pixel of 1, 2 or 4 bytes, so creation fails and the object then offers
  // neither of its working interfaces.
  for (int type : {0, 7}) {
    auto create = createInstance<IVeyraCreate>(CLSID_ZoneMover);
    std::int32_t record[] = {type};
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(record), sizeof record), E_FAIL);
    EXPECT_FALSE(create.As<IZoneMover>());
    EXPECT_FALSE(create.As<ILineTracerCB>());
  }
  Plane p{50, 40};
  auto f = planeFile(p);
  auto m = lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
  // A width of 0 is accepted at this point, and the refusal comes when the zone is sized.
  ASSERT_EQ(m->SetMemMappedFile(f.Get(), 0, 40, 0, DropKind_None, 0), S_OK);
  EXPECT_EQ(m->SetZoneBufferSize(10, 10), E_FAIL) << "an empty plane";
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 6);
  ASSERT_EQ(m->SetMemMappedFile(f.Get(), 50, 40, 0, DropKind_None, 0), S_OK);
  ASSERT_EQ(m->SetZoneBufferSize(10, 10), S_OK);
  // Without repetition a dab must fit into the zone, and 11 is wider than 10. The refused call
  // leaves the object without a cursor buffer.
  EXPECT_EQ(m->SetZoneCursorSize(11, 5), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(m.Get()), 6);
  // Without a cursor and a callback a position has nothing to paint with.
  EXPECT_THROW(m.As<ILineTracerCB>()->NewPosition(5, 5, 1023, 1023, 0, 1), CVeyraException);
}

TEST_F(ZoneMoverTest, ADabWithoutAPublishedCursorFailsTheTrace) {
  Plane p{50, 40};
  auto f = planeFile(p);
  auto m = lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
  ASSERT_EQ(m->SetMemMappedFile(f.Get(), p.w, p.h, 0, DropKind_None, 0), S_OK);
  ASSERT_EQ(m->SetZoneBufferSize(20, 20), S_OK);
  ASSERT_EQ(m->SetZoneCursorSize(5, 5), S_OK);
  // This process published no paint-cursor manager: the scaled kinds have no brush.
  auto applier =
      lineops::createEngine<ICursorApplier>(CLSID_CursorApplier, {PixmapType_L08Expanded, CursorApplierKind_Max});
  ASSERT_EQ(m->SetZoneMoverCB(applier.As<IZoneMoverCB>().Get()), S_OK);
  auto tracer = createInstance<ILineTracer>(CLSID_LineTracer);
  // The exception thrown in the dab passes through the mover's callback to the tracer, which turns
  // it into E_FAIL and keeps its number.
  EXPECT_EQ(tracer->Do(polygonOf({{5, 5}, {30, 20}}).Get(), PolygonType_Opened, 0, nullptr, 0, nullptr, nullptr, 0,
                       m.As<ILineTracerCB>().Get()),
            E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(tracer.Get()), 7);
}

TEST_F(ZoneMoverTest, PlaneSwitchWritesTheZoneBackToItsOwnPlane) {
  Plane p{64, 64};
  auto first = planeFile(p), second = planeFile(p);
  auto m = mover(first.Get(), p, 32, false);
  // The last flag is 0, so the dab exists just in the zone's memory. The plane switch below is
  // what has to save it.
  m.As<ILineTracerCB>()->NewPosition(20, 20, 1023, 1023, 0, 1);
  ASSERT_EQ(m->SetMemMappedFile(second.Get(), p.w, p.h, 0, DropKind_None, 0), S_OK);
  Plane oracle = p;
  // The oracle uses the position alone, so the pressures in this report do not matter.
  stampOracle(oracle, {{20, 20, 0, 0, false, 1}}, cosineBrush(kBrush), kBrush, false);
  EXPECT_TRUE(contents(first.Get(), p) == oracle.px);
  // The second plane must stay empty, which shows that the zone went to the plane it was loaded
  // from.
  EXPECT_TRUE(contents(second.Get(), p) == p.px);
}

}  // namespace
}  // namespace zone_mover_test
}  // namespace veyra::soft_strokes::test
