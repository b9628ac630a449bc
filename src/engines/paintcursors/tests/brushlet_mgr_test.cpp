// The paint-cursor manager: its rebuilds, outlines and events on the real observer service,
// a failed change, and readers on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/coord.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/error_record.h"
#include "testsupport/observer_service_env.h"

namespace {

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it, so nothing here may.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// Counts the manager's events; each one reads the manager back, as views do.
class CCursorSink : public ComObject<CCursorSink, IObserverSink> {
 public:
  // The manager is held as a plain pointer without a reference, so no event may reach the sink
  // after the manager is gone.
  explicit CCursorSink(IBrushletMgr* mgr) : mgr_(mgr) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    // Other event kinds are not counted, but they still read the manager back. That call comes
    // from inside the notification: a manager that sent events on the same thread while holding a
    // non-recursive lock would hang here.
    if (e == ObserverEvent_CursorChanged) ++events;
    unsigned int w = 0;
    mgr_->GetWidth(&w);
    return S_OK;
  }
  // The sink's own address is its id, so two sinks alive at the same time have different ids.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  // Atomic, so the count stays right whichever thread delivers the event.
  std::atomic<int> events{0};

 private:
  IBrushletMgr* mgr_;
};

// A manager with a counting sink attached. The member order matters: the sink is built from
// mgr.Get(), and on destruction this sink reference is released before the manager's.
struct Observed {
  ComPtr<IBrushletMgr> mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
  ComPtr<CCursorSink> sink = makeComObject<CCursorSink>(mgr.Get());
  Observed() {
    ComPtr<IObserving> observing;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
    // GoogleTest does not allow that in a constructor.
    EXPECT_EQ(mgr.As(observing.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(observing->AddObserver(sink.Get()), S_OK);
  }
};

struct Point {
  double x, y;
};

// Copies the manager's outline into a fresh polygon and reads it back in millimetres. A manager
// that has no outline adds no points, so callers see an empty vector rather than an error.
std::vector<Point> outlineOf(IBrushletMgr* mgr) {
  const ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  EXPECT_EQ(mgr->GetCursorPolygon(polygon.Get()), S_OK);
  int n = 0;
  polygon->GetNrOfPoints(&n);
  std::vector<Point> points(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) polygon->GetPointMM(i, &points[i].x, &points[i].y);
  return points;
}

// The outline a polygon of the same resolution holds for the formula's points, turned by the
// angle: the polygon keeps its points on its own grid.
std::vector<Point> expected(const std::vector<Point>& formula, bool pixels, double rx, double ry, double angle) {
  const ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  const ComPtr<ICoordPair> pair = createInstance<ICoordPair>(CLSID_CoordPair);
  // The resolution is set on both objects before any point is added, because a pixel coordinate
  // has a position in millimetres only through it.
  polygon->SetRes(rx, ry);
  pair->SetRes(rx, ry);
  for (const Point& p : formula) {
    // Box corners come as whole pixels, so the cast to int loses nothing; ellipse and cross points
    // are already in millimetres.
    if (pixels)
      pair->SetFP(int(p.x), int(p.y));
    else
      pair->SetMM(p.x, p.y);
    polygon->AddPoint(pair.Get());
  }
  // The turn comes after the last point, so that the whole outline is rotated and not just the
  // part added so far.
  polygon->Rotate(angle, nullptr);
  std::vector<Point> points(formula.size());
  for (std::size_t i = 0; i < points.size(); ++i) polygon->GetPointMM(int(i), &points[i].x, &points[i].y);
  return points;
}

void expectOutline(IBrushletMgr* mgr, const std::vector<Point>& want) {
  const std::vector<Point> got = outlineOf(mgr);
  // Guards the indexing below. A fatal assertion in a helper leaves only the helper, so the
  // calling test still goes on to its next case.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
  }
}

// Points on the ellipse as the outline's formula gives them.
std::vector<Point> ellipse(unsigned w, unsigned roundness, double resX, double resY) {
  // The height in pixels is cut to a whole number, while the half axis b below keeps the fraction:
  // width 25 at roundness 50 gives h = 12, but b is computed from 12.5.
  const unsigned h = w * roundness / 100;
  // An odd side has its middle inside a pixel, so the centre moves half a pixel, to the right in x
  // and toward negative y. With w = 25 and resX = 2, ox is 0.25; h = 12 is even and leaves oy at
  // 0.
  const double ox = w % 2 ? 0.5 / resX : 0, oy = h % 2 ? -0.5 / resY : 0;
  const double a = w / (2 * resX), b = w * roundness * 0.01 / (2 * resY);
  // Tiny cursors get fewer points through integer division: 0 x 0 gives 100 / 10 = 10, 1 x 0 gives
  // 100 / 9 = 11, and 1 x 1 gives 100 / 8 = 12. Both sides are below 2 in that branch, so the
  // unsigned subtraction cannot wrap.
  const int n = w < 2 && h < 2 ? 100 / int(10 - w - h) : 100;
  std::vector<Point> points;
  for (int i = 0; i < n; ++i) {
    // i stays below n, so the angle stops short of a full turn and the first point is not repeated
    // at the end.
    const double t = double(i) / n * 2 * std::numbers::pi;
    points.push_back({ox + a * std::cos(t), oy + b * std::sin(t)});
  }
  return points;
}

// Pixel corners.
std::vector<Point> box(int l, int t, int r, int b) {
  return {{double(l), double(t)}, {double(r), double(t)}, {double(r), double(b)}, {double(l), double(b)}};
}

// Checks the outline against formulas for each shape. The two resolutions differ, so swapping the
// x and y scales would show up in the points.
TEST(BrushletMgr, OutlinesFollowShapeSizeResolutionAndAngle) {
  const ComPtr<IBrushletMgr> mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
  ASSERT_TRUE(mgr);
  const double rx = 2, ry = 4;
  ASSERT_EQ(mgr->SetRes(rx, ry), S_OK);
  // The ellipse of diameter 3 is expected as the twelve corners of a plus sign, not as points on a
  // curve. It spans -1 to 2 in x and -2 to 1 in y, the same extent as the box of diameter 3.
  std::vector<Point> cross;
  for (auto [x, y] : {std::pair{1, -1},
                      {2, -1},
                      {2, 0},
                      {1, 0},
                      {1, 1},
                      {0, 1},
                      {0, 0},
                      {-1, 0},
                      {-1, -1},
                      {0, -1},
                      {0, -2},
                      {1, -2}})
    cross.push_back({x / rx, y / ry});
  struct Case {
    _EBodyType body;
    unsigned diameter, roundness;
    std::vector<Point> at0;
  };
  // Odd boxes put their extra pixel on the same sides as the ellipse's shift: diameter 5 runs from
  // -2 to 3 in x and from -3 to 2 in y. At 25/50 the height is 12, which is even, so y is
  // symmetric from -6 to 6.
  const Case cases[] = {
      {BodyType_Box, 5, 100, box(-2, -3, 3, 2)},
      {BodyType_Box, 4, 100, box(-2, -2, 2, 2)},
      {BodyType_Box, 3, 100, box(-1, -2, 2, 1)},
      {BodyType_Box, 25, 50, box(-12, -6, 13, 6)},
      {BodyType_Ellipse, 3, 100, cross},
      {BodyType_Ellipse, 0, 100, ellipse(0, 100, rx, ry)},  // 10 points at the origin
      {BodyType_Ellipse, 1, 0, ellipse(1, 0, rx, ry)},      // 11
      {BodyType_Ellipse, 1, 100, ellipse(1, 100, rx, ry)},  // 12
      {BodyType_Ellipse, 25, 50, ellipse(25, 50, rx, ry)},  // half axis 12.5 high, area 12
      {BodyType_Ellipse, 8, 75, ellipse(8, 75, rx, ry)},
  };
  EXPECT_EQ(cases[5].at0.size(), 10u);
  EXPECT_EQ(cases[6].at0.size(), 11u);
  EXPECT_EQ(cases[7].at0.size(), 12u);
  for (const Case& c : cases)
    for (double angle : {0.0, 30.0, 90.0}) {
      SCOPED_TRACE(::testing::Message() << c.body << " " << c.diameter << "/" << c.roundness << " at " << angle);
      // Sets body, size and angle together, so no case depends on what the previous one left
      // behind.
      ASSERT_EQ(mgr->SetParameter(c.body, SoftType_Linear, c.diameter, c.roundness, angle, 0, 100, 0, 0, 0, 0), S_OK);
      expectOutline(mgr.Get(), expected(c.at0, c.body == BodyType_Box, rx, ry, angle));
    }
  unsigned int h = 0;
  ASSERT_EQ(mgr->SetSize(25, 50), S_OK);
  EXPECT_EQ(mgr->GetHeight(&h), S_OK);
  EXPECT_EQ(h, 12u);
  // Another body type has no outline.
  ASSERT_EQ(mgr->SetCursorType(_EBodyType(5)), S_OK);
  EXPECT_TRUE(outlineOf(mgr.Get()).empty());
}

// Covers the starting values, the pixels of a rebuilt brush, the lifetime of an area already
// handed out, and what happens to the output pointer on failure.
TEST(BrushletMgr, TheAreaIsTheCreatorsImageOfTheBrush) {
  const ComPtr<IBrushletMgr> mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
  unsigned int border = 0;
  EXPECT_EQ(mgr->GetBorderTone(&border), S_OK);
  EXPECT_EQ(border, 1u);
  ComPtr<IArea> first;
  ASSERT_EQ(mgr->GetCursorArea(PixmapType_L08Expanded, first.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(mgr->SetSize(5, 100), S_OK);
  ComPtr<IArea> area;
  ASSERT_EQ(mgr->GetCursorArea(PixmapType_L08Compressed, area.ReleaseAndGetAddressOf()), S_OK);
  unsigned int w = 0, h = 0;
  area->GetWidthPixel(&w);
  area->GetHeightPixel(&h);
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(h, 5u);
  void* column = nullptr;
  // GetLine returns a column, indexed by row. Column 4 lies 2 pixels from the centre column, and
  // with a radius of 2.5 the linear profile leaves 1 - 2 / 2.5 = 0.2 there.
  ASSERT_EQ(area->GetLine(4, &column), S_OK);
  // Border tone 1 % is density 2: 2 + trunc(253 × 0.2) at the rim of the middle row.
  EXPECT_EQ(static_cast<unsigned char*>(column)[2], 52);
  ASSERT_EQ(area->GetLine(2, &column), S_OK);
  EXPECT_EQ(static_cast<unsigned char*>(column)[2], 255);
  // The area handed out before the change keeps its own size.
  first->GetWidthPixel(&w);
  EXPECT_EQ(w, 1u);

  ComPtr<IArea> none;
  // A marker address that is never dereferenced. It proves that a failing GetCursorArea writes
  // null to the output, since a pointer that was null to begin with could not show that.
  IArea* out = reinterpret_cast<IArea*>(0x1);
  EXPECT_EQ(mgr->GetCursorArea(PixmapType_L12Expanded, &out), E_NOTIMPL);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<IArea*>(0x1);
  EXPECT_EQ(mgr->GetCursorArea(PixmapType_None, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(veyra::test::errorNumber(mgr.Get()), 4330);
  EXPECT_EQ(mgr->GetCursorArea(PixmapType_L08Expanded, nullptr), E_POINTER);
  EXPECT_EQ(mgr->GetWidth(nullptr), E_POINTER);
}

TEST(BrushletMgr, SendsOneEventForEachChangeAndNoneForEqualValues) {
  Observed o;
  IBrushletMgr* m = o.mgr.Get();
  // The outline is empty until the first change: the caller's polygon stays as it was.
  EXPECT_TRUE(outlineOf(m).empty());
  struct Step {
    const char* name;
    std::function<HRESULT()> set;
  };
  // Each step must differ from the state left by the steps before it, or its first call would
  // count as an equal value and send no event. Keep that in mind when adding or reordering steps.
  const std::vector<Step> steps = {
      {"size", [&] { return m->SetSize(9, 80); }},
      {"angle", [&] { return m->SetAngle(15); }},
      {"type", [&] { return m->SetCursorType(BodyType_Box); }},
      {"soft", [&] { return m->SetSoftType(SoftType_Cosinus); }},
      {"width", [&] { return m->SetWidthF(3); }},
      {"pressure", [&] { return m->SetPressF(4); }},
      {"centre tone", [&] { return m->SetCenterTone(90); }},
      {"border tone", [&] { return m->SetBorderTone(10); }},
      {"centre size", [&] { return m->SetCenterSize(2); }},
      {"random", [&] { return m->SetRandomF(5); }},
      {"resolution", [&] { return m->SetRes(3, 3); }},
      {"parameter", [&] { return m->SetParameter(BodyType_Ellipse, SoftType_Sphere, 7, 100, 0, 1, 80, 5, 1, 2, 3); }},
  };
  for (const Step& s : steps) {
    // Taken afresh for each step, so one step with a wrong count does not make the following ones
    // fail too.
    const int before = o.sink->events;
    EXPECT_EQ(s.set(), S_OK) << s.name;
    EXPECT_EQ(o.sink->events, before + 1) << s.name;
    EXPECT_EQ(s.set(), S_OK) << s.name;
    EXPECT_EQ(o.sink->events, before + 1) << s.name << " again";
  }
  unsigned int d = 0, r = 0, c = 0, b = 0, cs = 0, wf = 0, pf = 0, rf = 0;
  double angle = -1;
  // These start at values other than the expected ones, as the angle does with -1, so an output
  // that GetParameter leaves unwritten is noticed.
  _EBodyType body = BodyType_Box;
  _ESoftType soft = SoftType_Linear;
  ASSERT_EQ(m->GetParameter(&body, &soft, &d, &r, &angle, &cs, &c, &b, &wf, &pf, &rf), S_OK);
  EXPECT_EQ(std::vector<unsigned>({unsigned(body), unsigned(soft), d, r, cs, c, b, wf, pf, rf}),
            std::vector<unsigned>({1, 1, 7, 100, 1, 80, 5, 1, 2, 3}));
  EXPECT_EQ(angle, 0.0);
}

TEST(BrushletMgr, RefusesAnglesAndResolutionsThatAreNoNumbers) {
  Observed o;
  // Gives the manager an outline first. Before the first change the outline is empty, and the loop
  // at the end of this test would check nothing.
  ASSERT_EQ(o.mgr->SetSize(5, 100), S_OK);
  const int before = o.sink->events;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // NaN compares unequal even to itself, so a plain test for equal values would take it as a
  // change every time; it has to be refused by its own check.
  for (double bad : {nan, inf, -inf}) {
    EXPECT_EQ(o.mgr->SetAngle(bad), E_INVALIDARG);
    EXPECT_EQ(o.mgr->SetParameter(BodyType_Box, SoftType_Linear, 5, 100, bad, 0, 100, 1, 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(o.mgr->SetRes(bad, 1), E_INVALIDARG);
  }
  EXPECT_EQ(o.mgr->SetRes(0, 1), E_INVALIDARG);
  EXPECT_EQ(o.sink->events, before);
  for (const Point& p : outlineOf(o.mgr.Get())) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// A change that cannot be built must leave size, area, outline and event count as they were. The
// error number tells the failing call apart: 1 from SetSize, 3 from SetParameter.
TEST(BrushletMgr, AFailedRebuildKeepsTheBrushAsItWas) {
  Observed o;
  ASSERT_EQ(o.mgr->SetSize(9, 100), S_OK);
  ComPtr<IArea> area;
  ASSERT_EQ(o.mgr->GetCursorArea(PixmapType_L08Expanded, area.ReleaseAndGetAddressOf()), S_OK);
  const std::size_t points = outlineOf(o.mgr.Get()).size();
  const int before = o.sink->events;
  // Sixteen terabytes, and a height beyond 32 bits.
  EXPECT_EQ(o.mgr->SetSize(4000000, 100), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(o.mgr.Get()), 1);
  EXPECT_EQ(o.mgr->SetSize(0xFFFFFFFFu, 0xFFFFFFFFu), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(o.mgr.Get()), 1);
  EXPECT_EQ(o.mgr->SetParameter(BodyType_Box, SoftType_Linear, 4000000, 100, 0, 0, 100, 1, 0, 0, 0), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(o.mgr.Get()), 3);
  EXPECT_EQ(o.sink->events, before);
  unsigned int w = 0, h = 0, d = 0, r = 0;
  o.mgr->GetWidth(&w);
  o.mgr->GetHeight(&h);
  o.mgr->GetSize(&d, &r);
  EXPECT_EQ(std::vector<unsigned>({w, h, d, r}), std::vector<unsigned>({9, 9, 9, 100}));
  ComPtr<IArea> kept;
  ASSERT_EQ(o.mgr->GetCursorArea(PixmapType_L08Expanded, kept.ReleaseAndGetAddressOf()), S_OK);
  // Compares addresses, not pixels: the manager still hands out the very same area object, so the
  // failed attempts did not replace it.
  EXPECT_EQ(kept.Get(), area.Get());
  EXPECT_EQ(outlineOf(o.mgr.Get()).size(), points);
}

TEST(BrushletMgr, AWorkerReadsWholeBrushesWhileTheSizeChanges) {
  const ComPtr<IBrushletMgr> mgr = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
  // The border tone of 0 makes the corners 0, which the worker relies on to recognise a whole
  // disc.
  ASSERT_EQ(mgr->SetParameter(BodyType_Ellipse, SoftType_Linear, 5, 100, 0, 0, 100, 0, 0, 0, 0), S_OK);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::thread worker([&] {
    while (!done) {
      ComPtr<IArea> area;
      if (FAILED(mgr->GetCursorArea(PixmapType_L08Expanded, area.ReleaseAndGetAddressOf()))) ++torn;
      unsigned int w = 0, h = 0;
      // The size is read from the area itself, because the manager may already have moved on to
      // another size by now.
      area->GetWidthPixel(&w);
      area->GetHeightPixel(&h);
      // Each brush is a whole disc: full in the middle, empty in the corners, of its own size.
      void* middle = nullptr;
      void* corner = nullptr;
      area->GetLine(w / 2, &middle);
      area->GetLine(0, &corner);
      // Both sizes are odd, so w / 2 and h / 2 hit the exact middle: 3 for size 7 and 15 for size
      // 31.
      if (w != h || static_cast<unsigned char*>(middle)[h / 2] != 255 || static_cast<unsigned char*>(corner)[0] != 0)
        ++torn;
      // The outline is fetched to run against the rebuilds as well; its points are not compared
      // with the area, which may belong to another size.
      const ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
      mgr->GetCursorPolygon(polygon.Get());
      ++reads;
    }
  });
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(mgr->SetSize(i % 2 ? 7 : 31, 100), S_OK);
  // Must be set before the join, since the worker loops until it sees the flag.
  done = true;
  worker.join();
  EXPECT_EQ(torn, 0);
  // Without a completed pass of the worker, a count of zero torn brushes would prove nothing.
  EXPECT_GT(reads, 0);
}

}  // namespace
