// The derived flexo curves against an oracle written from the interpolation's rules: factors
// from pairs, strict bands, picks with ties to the first, steps with index k(n-1)/(N-1) and
// truncation, four- and eight-curve combinations; then the power table and the values read
// from it, on both engines.
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "colour/calibration/flexo_interpolation_p.h"
#include "testsupport/flexo_fixture.h"

using namespace veyra::calibration::test;

namespace {

using Values = std::vector<unsigned short>;

// One stored curve as the oracle sees it: at holds speed, circumference and resolution in that
// order, and the loops over ax rely on the same order throughout.
struct Curve {
  std::array<double, 3> at;
  Values v;
};

// --- The oracle -------------------------------------------------------------------------
std::array<double, 3> oracleFactors(const std::vector<Curve>& cs, int* warning) {
  // An empty curve counts as peak 0 here. oracleFactors gets the unfiltered list, unlike the
  // choice of curves in oracleCurve.
  auto peak = [](const Curve& c) { return c.v.empty() ? 0.0 : double(*std::max_element(c.v.begin(), c.v.end())); };
  // The 1 % is taken of the second value and the comparison is strict, so near(a, b) and near(b,
  // a) can differ at the edge, and two zeros are not near each other.
  auto near = [](double a, double b) { return std::fabs(a - b) < b * 0.01; };
  std::array<double, 3> f{};
  *warning = 0;
  for (int ax = 0; ax < 3; ++ax) {
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < cs.size(); ++i)
      for (std::size_t j = 0; j < cs.size(); ++j) {
        if (i == j) continue;
        const Curve &a = cs[i], &b = cs[j];
        bool others = true;
        for (int o = 0; o < 3; ++o)
          if (o != ax && !near(a.at[o], b.at[o])) others = false;
        if (!others) continue;
        // Speed and circumference also count pairs with equal values. Such a pair is met in both
        // orders and raises n without adding to the sum, which pulls the mean towards 0.
        // Resolution counts strictly rising pairs only.
        if (ax == 2 ? a.at[2] < b.at[2] : a.at[ax] <= b.at[ax]) {
          ++n;
          if (a.at[ax] != b.at[ax])
            sum += ax == 2 ? (peak(b) - peak(a)) / (b.at[2] - a.at[2]) : (peak(a) - peak(b)) / (a.at[ax] - b.at[ax]);
        }
      }
    // The factor is the size of the mean slope of the peaks. With peaks of 1000 at speed 1 and 600
    // at speed 2 the single slope is (1000 - 600) / (1 - 2) = -400, stored as 400. An axis without
    // a pair gets -1 and raises warning 77.
    f[ax] = n ? std::fabs(sum / n) : -1;
    if (!n) *warning = 77;
  }
  return f;
}

// A curve together with its position, which after a step is a computed point that no stored curve
// needs to have.
struct Placed {
  Values v;
  std::array<double, 3> at;
};

Placed oracleStep(const Placed& lo, const Placed& hi, int ax, double t) {
  // w is the share of the lower curve: a target of 1.4 between 1 and 2 gives 0.6, so values of
  // 1000 and 600 become 840. Equal positions would divide by 0 and take half of each instead.
  const double w = lo.at[ax] == hi.at[ax] ? 0.5 : (hi.at[ax] - t) / (hi.at[ax] - lo.at[ax]);
  const std::size_t na = lo.v.size(), nb = hi.v.size(), n = std::max(na, nb);
  Placed out;
  for (std::size_t k = 0; k < n; ++k) {
    // The index is an integer division, so it rounds down and both curves end on their last value.
    // A length of 1 needs its own branch because n - 1 would be 0. Neither curve may be empty,
    // which oracleCurve ensures by its filter.
    const double value = n == 1 ? (1 - w) * hi.v[0] + w * lo.v[0]
                                : (1 - w) * hi.v[k * (nb - 1) / (n - 1)] + w * lo.v[k * (na - 1) / (n - 1)];
    out.v.push_back(static_cast<unsigned short>(std::trunc(value)));
  }
  // The other coordinates move with the same weight, because the next step along another axis
  // computes its own weight from them. The stepped axis is then set to the target itself, free of
  // rounding.
  for (int i = 0; i < 3; ++i) out.at[i] = (1 - w) * hi.at[i] + w * lo.at[i];
  out.at[ax] = t;
  return out;
}

// Picks by bits, the first axis the highest bit; combined along the axes in their order.
Placed combine(std::vector<Placed> picks, const std::vector<int>& axes, const std::array<double, 3>& req) {
  // Picks j and j + half differ in the highest remaining bit, which belongs to the current axis.
  // Each round halves the list, 8 to 4 to 2 to 1, so the number of picks must be 2 to the power of
  // the number of axes.
  for (const int ax : axes) {
    const std::size_t half = picks.size() / 2;
    std::vector<Placed> next;
    for (std::size_t j = 0; j < half; ++j) next.push_back(oracleStep(picks[j], picks[j + half], ax, req[ax]));
    picks = next;
  }
  return picks[0];
}

// Tries one curve, then two, four and eight, and returns the first combination whose slots are all
// filled. The order matters, since a request can satisfy several of them with different results.
// nullopt stands for a refused request.
std::optional<Values> oracleCurve(const std::vector<Curve>& all, std::array<double, 3> f,
                                  const std::array<double, 3>& req, const std::array<double, 3>& tol) {
  std::vector<Curve> cs;
  for (const Curve& c : all)
    if (!c.v.empty()) cs.push_back(c);
  // Speed and circumference tolerances are percentages of the request, while resolution is an
  // absolute distance: a tolerance of 1 at 1.5, 640 and 50 gives bands of 0.015, 6.4 and 1.
  const std::array<double, 3> half = {req[0] * tol[0] * 0.01, req[1] * tol[1] * 0.01, tol[2]};
  // The comparison is strict, so with a tolerance of 0 not even an exact match is inside. Such a
  // request can then be answered by the eight-curve case alone.
  auto inside = [&](const Curve& c, int ax) { return std::fabs(c.at[ax] - req[ax]) < half[ax]; };
  auto pick = [&](std::size_t n, const std::array<double, 3>& F,
                  const std::function<std::vector<std::size_t>(const Curve&)>& slotsOf) {
    std::vector<const Curve*> best(n, nullptr);
    std::vector<double> d(n, INFINITY);
    for (const Curve& c : cs) {
      double s = 0;
      // Each distance is scaled by its axis factor, so that differences in speed, circumference
      // and resolution are weighed by how much depth they change. Squaring makes a factor of -1
      // act like 1.
      for (int i = 0; i < 3; ++i) s += (F[i] * (c.at[i] - req[i])) * (F[i] * (c.at[i] - req[i]));
      // A curve may compete for several slots. The strict comparison keeps the earlier curve when
      // two are equally far away, so the order of the list is part of the result.
      for (const std::size_t slot : slotsOf(c))
        if (std::sqrt(s) < d[slot]) d[slot] = std::sqrt(s), best[slot] = &c;
    }
    std::vector<Placed> out;
    for (const Curve* c : best) {
      // One slot without a curve voids the whole combination, and the caller goes on to the next
      // one.
      if (!c) return std::optional<std::vector<Placed>>();
      out.push_back({c->v, c->at});
    }
    return std::optional<std::vector<Placed>>(out);
  };
  std::array<double, 3> one = f;
  // For one or two curves an axis without a factor is weighed with 1, so a material with curves
  // along a single axis can still be interpolated.
  for (double& v : one) v = v < 0 ? 1 : v;
  if (auto s = pick(1, one, [&](const Curve& c) {
        return inside(c, 0) && inside(c, 1) && inside(c, 2) ? std::vector<std::size_t>{0} : std::vector<std::size_t>{};
      }))
    return (*s)[0].v;
  // Two curves may differ along one axis while both others lie in their bands; speed is tried
  // first. A curve exactly at the request counts as the lower one, and an upper one is still
  // required even though its weight is then 0.
  for (int ax = 0; ax < 3; ++ax)
    if (auto s = pick(2, one, [&](const Curve& c) {
          if (!inside(c, (ax + 1) % 3) || !inside(c, (ax + 2) % 3)) return std::vector<std::size_t>{};
          return std::vector<std::size_t>{c.at[ax] <= req[ax] ? 0u : 1u};
        }))
      return combine(*s, {ax}, req).v;
  // One axis stays in its band and the other two are interpolated. Request 1.75, 640, 55 at 1 %
  // ends here: 640 is in its band, and speeds 1.5 and 2.0 with resolutions 50 and 60 give the four
  // corners.
  for (int fixed = 0; fixed < 3; ++fixed) {
    std::array<double, 3> F = f;
    if (F[fixed] < 0) F[fixed] = 1;
    // A factor of 0 on any axis skips this choice, unlike the two-curve case above. A -1 on a free
    // axis does not skip it.
    if (F[0] == 0 || F[1] == 0 || F[2] == 0) continue;
    std::vector<int> free;
    for (int ax = 0; ax < 3; ++ax)
      if (ax != fixed) free.push_back(ax);
    if (auto s = pick(4, F, [&](const Curve& c) {
          if (!inside(c, fixed)) return std::vector<std::size_t>{};
          return std::vector<std::size_t>{
              std::size_t(2 * (c.at[free[0]] > req[free[0]]) + (c.at[free[1]] > req[free[1]]))};
        }))
      return combine(*s, free, req).v;
  }
  // Eight curves need a real factor on all three axes; a single -1 refuses the request.
  if (f[0] < 0 || f[1] < 0 || f[2] < 0) return std::nullopt;
  if (auto s = pick(8, f, [&](const Curve& c) {
        std::vector<std::size_t> picks;
        for (std::size_t k = 0; k < 8; ++k) {
          bool fits = true;
          // Both comparisons include equality, so a curve at the requested value fits both sides.
          // A curve matching on all three axes fills all eight slots, and averaging it with itself
          // gives it back unchanged. That is how an exact request succeeds at a tolerance of 0.
          for (int ax = 0; ax < 3; ++ax)
            fits = fits && ((k >> (2 - ax)) & 1 ? c.at[ax] >= req[ax] : c.at[ax] <= req[ax]);
          if (fits) picks.push_back(k);
        }
        return picks;
      }))
    return combine(*s, {0, 1, 2}, req).v;
  return std::nullopt;
}

Values oracleTable(const Values& v) {
  Values t;
  // Entry d is the index of the curve value nearest to d thousandths, 30001 entries in all. An
  // exact hit takes the first such index, and a tie goes to the lower one: for values 0 and 100, d
  // = 50 gives 0 and d = 51 gives 1.
  for (unsigned d = 0; d <= 30000; ++d) {
    std::size_t j = 0;
    while (j < v.size() && v[j] < d) ++j;
    if (j == v.size())
      t.push_back(static_cast<unsigned short>(v.size() - 1));
    else if (v[j] == d || j == 0)
      t.push_back(static_cast<unsigned short>(j));
    else
      t.push_back(static_cast<unsigned short>(v[j] - d < d - v[j - 1] ? j : j - 1));
  }
  return t;
}

long halfAway(double v) { return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5); }

// --- The material: a 3 x 3 x 3 grid, some curves of 2048 values -------------------------
class FlexoGrid : public FlexoTest {
 protected:
  void SetUp() override {
    FlexoTest::SetUp();
    // Returning from the base SetUp does not stop this one, so a skipped or failed fixture has to
    // be checked before the store is used.
    if (IsSkipped() || HasFatalFailure()) return;
    id = material(QStringLiteral("Grid"));
    int k = 0;
    for (const double s : {1.0, 1.5, 2.0})
      for (const double c : {500.0, 640.0, 800.0})
        for (const double r : {40.0, 50.0, 60.0}) {
          // Seven of the 27 curves get 2048 values, among them the one at 1.5, 640, 50, so exact
          // requests as well as mixed ones meet the shorter length.
          const std::size_t n = (k++ % 4 == 1) ? 2048 : 4096;
          // Depth falls with speed and rises with circumference and resolution, which gives all
          // three axes a factor other than 0. At 1.5, 640, 50 it is 400 + 400 + 512 + 450 = 1762.
          const double deepest = 400 + 600 / s + 0.8 * c + 9 * r;
          Values v(n);
          for (std::size_t i = 0; i < n; ++i)
            v[i] = static_cast<unsigned short>(deepest * std::sqrt(double(i) / (n - 1)));
          // The oracle's list is filled in the order in which the curves are stored, because ties
          // go to the first.
          curves.push_back({{s, c, r}, v});
          curve(id, s, c, r, v);
        }
  }
  int id = -1;
  std::vector<Curve> curves;
};

TEST_F(FlexoGrid, DerivedCurvesAndWhatIsReadFromThemEqualTheOracle) {
  int warning = -1;
  ASSERT_EQ(store->CalcAndStoreInterpolationAxisRelations(id, &warning), S_OK);
  int expectedWarning = 0;
  const std::array<double, 3> f = oracleFactors(curves, &expectedWarning);
  EXPECT_EQ(warning, expectedWarning);
  std::array<double, 3> stored{};
  ASSERT_EQ(store->GetInterpolationAxisRelations(id, &stored[0], &stored[1], &stored[2]), S_OK);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(stored[i], f[i]) << i;
  // The list mixes exact grid points, points between them and two requests beyond the grid, at
  // 2.5, 900, 70 and at speed 0.5. The oracle refuses those two at all three tolerances and
  // answers the other 18 of 24 cases.
  const std::array<double, 3> requests[] = {{1.5, 640, 50}, {1.25, 570, 45}, {2.5, 900, 70}, {1.5, 570, 50},
                                            {1.0, 500, 40}, {1.75, 640, 55}, {0.5, 640, 50}, {1.2, 800, 41}};
  int found = 0, refused = 0;
  for (const auto& req : requests)
    for (const double t : {0.0, 1.0, 5.0}) {
      const std::array<double, 3> tol = {t, t, t};
      const std::optional<Values> expected = oracleCurve(curves, f, req, tol);
      unsigned short* got = nullptr;
      unsigned int n = 0;
      const HRESULT hr = store->GetInterpolatedCurveOfMaterial(id, req[0], t, req[1], t, req[2], t, &got, &n);
      const std::string what = std::to_string(req[0]) + " " + std::to_string(req[1]) + " " + std::to_string(req[2]) +
                               " at " + std::to_string(t) + " %";
      if (!expected) {
        EXPECT_EQ(failure(hr), 4375) << what;
        ++refused;
        continue;
      }
      ASSERT_EQ(hr, S_OK) << what << ": " << newestError(calibrator.Get());
      ++found;
      // The values are copied before the buffer is released; the caller owns what the store hands
      // out.
      const Values curve(got, got + n);
      CoTaskMemFree(got);
      ASSERT_EQ(curve, *expected) << what;
      // The power table and the values read from it, by the material's name.
      unsigned short* table = nullptr;
      ASSERT_EQ(
          store->GetInterpolatedPowerLUTOfMaterial(QStringLiteral("Grid"), req[0], t, req[1], t, req[2], t, &table, &n),
          S_OK)
          << what;
      // The reported count is the last index, 30000, while the comparison below reads 30001
      // entries.
      EXPECT_EQ(n, 30000u);
      const Values expectedTable = oracleTable(curve);
      EXPECT_TRUE(std::equal(expectedTable.begin(), expectedTable.end(), table)) << what;
      CoTaskMemFree(table);
      for (const double depth : {0.0, 0.3, 1.1, 29.9994}) {
        double power = -1;
        ASSERT_EQ(store->GetInterpolatedPowerforMaterialAtDepth(QStringLiteral("Grid"), req[0], t, req[1], t, req[2], t,
                                                                depth, &power),
                  S_OK);
        // Power is the index as a share of 4095, rounded to a whole percent, whatever the curve's
        // length. The last index of a 2048-value curve therefore gives 2047 * 100 / 4095, rounded
        // to 50.
        EXPECT_EQ(power, double(halfAway(expectedTable[std::size_t(halfAway(depth * 1000))] * 100.0 / 4095))) << what;
      }
      for (const double power : {0.0, 37.3, 100.0}) {
        double depth = -1;
        const HRESULT at = store->GetInterpolatedDepthforMaterialAtPower(QStringLiteral("Grid"), req[0], t, req[1], t,
                                                                         req[2], t, power, &depth);
        // 37.3 % is index 1527 and exists in both lengths; 100 % is index 4095 and exists only in
        // a curve of 4096 values.
        const long step = halfAway(power * 4095 * 0.01);
        if (step < long(curve.size())) {
          ASSERT_EQ(at, S_OK) << what;
          EXPECT_DOUBLE_EQ(depth, curve[std::size_t(step)] * 0.001) << what;
        } else {
          EXPECT_EQ(failure(at), 5) << what;  // beyond a curve of 2048 values
        }
      }
      double deepest = -1;
      const HRESULT full =
          store->GetInterpolatedMaxDepthforMaterial(QStringLiteral("Grid"), req[0], t, req[1], t, req[2], t, &deepest);
      if (curve.size() > 4095) {
        ASSERT_EQ(full, S_OK);
        EXPECT_DOUBLE_EQ(deepest, curve[4095] * 0.001);
      } else {
        EXPECT_EQ(failure(full), 5);
      }
    }
  // Keeps the test from passing when most requests are refused and hardly anything has been
  // compared.
  EXPECT_GT(found, 12);
  double power = 0;
  // A depth of 30 is refused, although 29.9994 passes in the loop above because it rounds to step
  // 29999.
  EXPECT_EQ(
      failure(store->GetInterpolatedPowerforMaterialAtDepth(QStringLiteral("Grid"), 1.5, 1, 640, 1, 50, 1, 30, &power)),
      5);
  // -0.0006 rounds to step -1 and is refused; -0.0004 below rounds to step 0 and is accepted.
  EXPECT_EQ(failure(store->GetInterpolatedPowerforMaterialAtDepth(QStringLiteral("Grid"), 1.5, 1, 640, 1, 50, 1,
                                                                  -0.0006, &power)),
            5);
  ASSERT_EQ(
      store->GetInterpolatedPowerforMaterialAtDepth(QStringLiteral("Grid"), 1.5, 1, 640, 1, 50, 1, -0.0004, &power),
      S_OK);
  EXPECT_EQ(failure(store->GetInterpolatedPowerforMaterialAtDepth(QStringLiteral("Nothing"), 1.5, 1, 640, 1, 50, 1, 0.1,
                                                                  &power)),
            4374);
  RecordProperty("refused_requests", refused);
}

// A derived curve reads the stored factors and writes them only when they changed.
TEST_F(FlexoGrid, AReadWritesTheFactorsOnlyWhenTheyChanged) {
  unsigned short* got = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(store->GetInterpolatedCurveOfMaterial(id, 1.5, 1, 640, 1, 50, 1, &got, &n), S_OK);
  CoTaskMemFree(got);
  // No call to CalcAndStoreInterpolationAxisRelations came before, so the factors found here were
  // stored by the read itself.
  const QString factors = q(QStringLiteral("SELECT speed_fact, circum_fact, resx_fact FROM material_list WHERE "
                                           "material_id = %1")
                                .arg(id));
  EXPECT_NE(factors, QStringLiteral("1|1|1"));
  // A read with the factors current writes nothing: an update would be refused here.
  refuse(QStringLiteral("UPDATE"), QStringLiteral("material_list"), QStringLiteral("1 = 1"));
  ASSERT_EQ(store->GetInterpolatedCurveOfMaterial(id, 1.5, 1, 640, 1, 50, 1, &got, &n), S_OK)
      << newestError(calibrator.Get());
  CoTaskMemFree(got);
}

TEST_F(FlexoTest, CurvesAlongOneAxisHaveNoOtherFactors) {
  const int m = material(QStringLiteral("Speeds"));
  curve(m, 1, 640, 50, Values(4096, 1000));
  curve(m, 2, 640, 50, Values(4096, 600));
  int warning = 0;
  ASSERT_EQ(store->CalcAndStoreInterpolationAxisRelations(m, &warning), S_OK);
  // Speed has its pair, but one axis without any is enough for the warning.
  EXPECT_EQ(warning, 77);
  double f[3];
  ASSERT_EQ(store->GetInterpolationAxisRelations(m, &f[0], &f[1], &f[2]), S_OK);
  EXPECT_EQ(f[0], 400);
  EXPECT_EQ(f[1], -1);
  EXPECT_EQ(f[2], -1);
  // Half-way between the two speeds, outside both speed bands: the mean of the two.
  unsigned short* got = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(store->GetInterpolatedCurveOfMaterial(m, 1.5, 1, 640, 1, 50, 1, &got, &n), S_OK);
  EXPECT_EQ(n, 4096u);
  EXPECT_EQ(got[17], 800);
  CoTaskMemFree(got);
  // A curve without values never qualifies.
  curve(m, 1.4, 640, 50);
  ASSERT_EQ(store->GetInterpolatedCurveOfMaterial(m, 1.4, 1, 640, 1, 50, 1, &got, &n), S_OK);
  // The valueless curve sits exactly at the request and is passed over; the two others give 0.6 *
  // 1000 + 0.4 * 600.
  EXPECT_EQ(got[0], 840);
  CoTaskMemFree(got);
  int empty = material(QStringLiteral("Empty"));
  // A material without curves has its own error, 4373, apart from the 4375 of a request that its
  // curves cannot answer.
  EXPECT_EQ(failure(store->GetInterpolatedCurveOfMaterial(empty, 1, 1, 640, 1, 50, 1, &got, &n)), 4373);
  ASSERT_EQ(store->CalcAndStoreInterpolationAxisRelations(empty, &warning), S_OK);
  EXPECT_EQ(warning, 77);
}

TEST(FlexoStep, ShortCurvesAndFallingCurves) {
  using veyra::calibration::flexo::interpolationStep;
  using veyra::calibration::flexo::powerTable;
  // The longer curve of one value: no divisor, both read at 0.
  EXPECT_EQ(interpolationStep({100}, 1, {200}, 3, 2), Values{150});
  // 4096 against 2048 values: value k of the shorter from index k * 2047 / 4095.
  Values longer(4096, 0), shorter(2048);
  for (std::size_t i = 0; i < shorter.size(); ++i) shorter[i] = static_cast<unsigned short>(i);
  const Values mixed = interpolationStep(longer, 0, shorter, 1, 0.5);
  // The last value reads index 2047 and the one before it index 2046; both halves truncate to
  // 1023.
  EXPECT_EQ(mixed[4095], 2047 / 2);
  EXPECT_EQ(mixed[4094], (4094 * 2047 / 4095) / 2);
  // A fall of 10 between neighbouring values is accepted and one of 11 throws.
  EXPECT_EQ(powerTable({0, 100, 90, 200}).size(), 30001u);
  EXPECT_THROW(powerTable({0, 100, 89, 200}), CVeyraException);
  EXPECT_THROW(powerTable({}), CVeyraException);
  // Deeper than the curve reaches: full power.
  EXPECT_EQ(powerTable({0, 100}).back(), 1);
}

}  // namespace
