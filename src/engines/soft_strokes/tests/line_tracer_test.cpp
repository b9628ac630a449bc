// The line tracer's positions and pressures against positions written out by hand.
#include <gtest/gtest.h>

#include "testsupport/error_record.h"
#include "tracer_fixture.h"

namespace veyra::soft_strokes::test {
namespace line_tracer_test {
namespace {

using Reports = std::vector<Report>;
// Full pressure. With null pressure arrays the tracer reports this value for both opacity and
// size.
constexpr unsigned short F = 1023;

class LineTracerTest : public ::testing::Test {
 protected:
  ComPtr<ILineTracer> tracer = createInstance<ILineTracer>(CLSID_LineTracer);
  ComPtr<RecordingCB> cb = makeComObject<RecordingCB>();

  // Passes null pressure arrays with a count of 0, so reports made through this helper carry F
  // twice. A spacing d other than 0 needs traced, which brings in the distance left over from the
  // previous call and takes out the new one.
  HRESULT trace(const std::vector<std::pair<int, int>>& pts, _EPolygonType type, unsigned d = 0,
                double* traced = nullptr) {
    return tracer->Do(polygonOf(pts).Get(), type, d, traced, 0, nullptr, nullptr, 0, cb.Get());
  }
};

TEST_F(LineTracerTest, ContinuousWalkReportsEveryStepAndTheFinalPoint) {
  ASSERT_EQ(trace({{0, 0}}, PolygonType_Opened), S_OK);
  // A single point forms no segment, so the call succeeds without a report.
  EXPECT_TRUE(cb->reports.empty());
  ASSERT_EQ(trace({{0, 0}, {3, 0}}, PolygonType_Opened), S_OK);
  // The number is the 1-based index of the point the current segment starts from. The end point
  // carries its own index, here 2, together with the last flag.
  EXPECT_EQ(cb->reports,
            (Reports{{0, 0, F, F, false, 1}, {1, 0, F, F, false, 1}, {2, 0, F, F, false, 1}, {3, 0, F, F, true, 2}}));
}

TEST_F(LineTracerTest, ShallowDiagonalRoundsAndRepeatedPointReportsNothing) {
  ASSERT_EQ(trace({{0, 0}, {3, 1}, {3, 1}}, PolygonType_Opened), S_OK);
  // y rises by 1/3 per step, so x = 1 rounds to 0 and x = 2 rounds to 1. The repeated point adds
  // no report of its own, but it counts in the final number, which is 3.
  EXPECT_EQ(cb->reports,
            (Reports{{0, 0, F, F, false, 1}, {1, 0, F, F, false, 1}, {2, 1, F, F, false, 1}, {3, 1, F, F, true, 3}}));
}

TEST_F(LineTracerTest, ClosedTriangleEndsAtPointZeroWithNumberFour) {
  cb->progress = true;
  ASSERT_EQ(trace({{0, 0}, {2, 0}, {2, 2}}, PolygonType_Closed), S_OK);
  // The closing segment runs from (2, 2) back to (0, 0). Each corner is reported once, already
  // with the number of the segment that it starts.
  EXPECT_EQ(cb->reports, (Reports{{0, 0, F, F, false, 1},
                                  {1, 0, F, F, false, 1},
                                  {2, 0, F, F, false, 2},
                                  {2, 1, F, F, false, 2},
                                  {2, 2, F, F, false, 3},
                                  {1, 1, F, F, false, 3},
                                  {0, 0, F, F, true, 4}}));
  // One percentage per finished segment, rounded down: 100 / 3 = 33, 200 / 3 = 66, then 100.
  EXPECT_EQ(cb->percents, (std::vector<int>{33, 66, 100}));
}

TEST_F(LineTracerTest, PressuresInterpolateAlongTheSegment) {
  unsigned short opacity[] = {0, 1023}, size[] = {1023, 0};
  ASSERT_EQ(
      tracer->Do(polygonOf({{0, 0}, {4, 0}}).Get(), PolygonType_Opened, 0, nullptr, 0, opacity, size, 2, cb.Get()),
      S_OK);
  // The change from the start value is cut towards zero before it is added. One step of four
  // changes by 255.75, so opacity becomes 0 + 255 and size 1023 - 255 = 768.
  EXPECT_EQ(cb->reports, (Reports{{0, 0, 0, 1023, false, 1},
                                  {1, 0, 255, 768, false, 1},
                                  {2, 0, 511, 512, false, 1},
                                  {3, 0, 767, 256, false, 1},
                                  {4, 0, 1023, 0, true, 2}}));
}

TEST_F(LineTracerTest, FadingRunsOneStepAheadToTheEndValues) {
  ASSERT_EQ(
      tracer->DoForFading(polygonOf({{0, 0}, {4, 0}}).Get(), PolygonType_Opened, 0, nullptr, 100, 50, 0, 100, cb.Get()),
      S_OK);
  // The first value runs from 0 to 100 % and the second from 100 to 50 %, that is from 1023 to
  // 511. The first report is already a quarter of the way along, 1023 / 4 = 255 and 1023 - 512 / 4
  // = 895, so the end values arrive one step before the end point and then repeat.
  EXPECT_EQ(cb->faded, (Reports{{0, 0, 255, 895, false, 1},
                                {1, 0, 511, 767, false, 1},
                                {2, 0, 767, 639, false, 1},
                                {3, 0, 1023, 511, false, 1},
                                {4, 0, 1023, 511, true, 2}}));
}

TEST_F(LineTracerTest, SpacedTracingCarriesTheDistanceIntoTheNextCall) {
  double traced = 0;
  ASSERT_EQ(trace({{0, 0}, {25, 0}}, PolygonType_Opened, 10, &traced), S_OK);
  // The start point is not reported. The end at 25 lies 5 past the second dab, so the last flag
  // goes to the dab at 20 and those 5 are handed on in traced.
  EXPECT_EQ(cb->reports, (Reports{{10, 0, F, F, false, 1}, {20, 0, F, F, true, 1}}));
  EXPECT_DOUBLE_EQ(traced, 5);
  cb->reports.clear();
  ASSERT_EQ(trace({{0, 0}, {20, 0}}, PolygonType_Opened, 10, &traced), S_OK);
  // First dab 5 after the start, then 15; the end lies 5 past it: not reported.
  EXPECT_EQ(cb->reports, (Reports{{5, 0, F, F, false, 1}, {15, 0, F, F, true, 1}}));
  EXPECT_DOUBLE_EQ(traced, 5);
}

TEST_F(LineTracerTest, SpacedFinalPointIsReportedAtAFullSpacingAndAfterARepeatedPoint) {
  double traced = 0;
  ASSERT_EQ(trace({{0, 0}, {20, 0}}, PolygonType_Opened, 10, &traced), S_OK);
  // The last flag can come twice in one trace: on the last dab inside the segment and again on the
  // end point, which here falls exactly on a full spacing.
  EXPECT_EQ(cb->reports, (Reports{{10, 0, F, F, true, 1}, {20, 0, F, F, true, 2}}));
  EXPECT_DOUBLE_EQ(traced, 0);
  cb->reports.clear();
  traced = 0;
  ASSERT_EQ(trace({{0, 0}, {5, 0}, {5, 0}}, PolygonType_Opened, 10, &traced), S_OK);
  // After the repeated point the end is reported although just 5 of the 10 have been covered.
  EXPECT_EQ(cb->reports, (Reports{{5, 0, F, F, true, 3}}));
}

TEST_F(LineTracerTest, SizePressureShrinksTheSpacing) {
  unsigned short opacity[] = {1023, 1023}, size[] = {0, 0};
  double traced = 0;
  // 50 %: size 0 spaces at (0 × 512 / 1023 + 511) × 20 / 1023 = 9.
  ASSERT_EQ(
      tracer->Do(polygonOf({{0, 0}, {20, 0}}).Get(), PolygonType_Opened, 20, &traced, 50, opacity, size, 2, cb.Get()),
      S_OK);
  // With a spacing of 9 the dabs fall at 9 and 18, and the end at 20 lies 2 past the second.
  EXPECT_EQ(cb->reports, (Reports{{9, 0, F, 0, false, 1}, {18, 0, F, 0, true, 1}}));
}

TEST_F(LineTracerTest, RefusesInputItWouldReadPastOrThroughNull) {
  unsigned short one[] = {5};
  auto line = polygonOf({{0, 0}, {3, 0}});
  // The pressure arrays need an entry per point, and one entry for two points is refused with
  // number 8.
  EXPECT_EQ(tracer->Do(line.Get(), PolygonType_Opened, 0, nullptr, 0, one, one, 1, cb.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(tracer.Get()), 8);
  // One pressure array without the other is refused like any null pointer, with number 7.
  EXPECT_EQ(tracer->Do(line.Get(), PolygonType_Opened, 0, nullptr, 0, nullptr, one, 2, cb.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(tracer.Get()), 7);
  // A spacing of 2 has nowhere to keep its remainder when traced is null.
  EXPECT_EQ(tracer->Do(line.Get(), PolygonType_Opened, 2, nullptr, 0, nullptr, nullptr, 0, cb.Get()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(tracer.Get()), 7);
  EXPECT_EQ(tracer->DoForFading(line.Get(), PolygonType_Opened, 0, nullptr, 0, 0, 0, 0, nullptr), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(tracer.Get()), 7);
  // The refusals come before the first step, so the callback has seen nothing.
  EXPECT_TRUE(cb->reports.empty());
}

}  // namespace
}  // namespace line_tracer_test
}  // namespace veyra::soft_strokes::test
