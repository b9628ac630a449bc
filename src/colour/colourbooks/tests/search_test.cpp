// The colour search against an oracle of its own (CIE 1976 and CMC(1:1) from the formulas,
// the D65 white of the 10 degree observer), itself checked against Little CMS.
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "colour_set_fixture.h"

using namespace veyra::colourbooks::test;

namespace {

// X, Y and Z run on a scale where the white's Y is 100, so a colour equal to these three comes out
// at L 100, a 0, b 0, apart from float rounding.
constexpr double kWhite[3] = {94.811, 100.0, 107.304};

// Lab as the search sees it: from XYZ as floats, each component held as a float.
std::array<double, 3> labOf(double X, double Y, double Z) {
  // Below d cubed, about 0.008856, a straight line replaces the cube root, which also covers zero
  // and negative input. Y = 0.5 gives t = 0.005, f = 0.0389 + 0.1379 = 0.1769 and L = 4.52; Y = 0
  // gives f = 4/29 and L = 0.
  auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  const double fx = f(static_cast<float>(X) / kWhite[0]);
  const double fy = f(static_cast<float>(Y) / kWhite[1]);
  const double fz = f(static_cast<float>(Z) / kWhite[2]);
  // The rounding to float matters to the comparison: near 50 a float is good to about 2e-6, more
  // than the 1e-6 band the search test leaves around a threshold.
  return {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)), static_cast<float>(200 * (fy - fz))};
}

double cie76(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// CMC(1:1), the first colour the reference.
double cmc(const std::array<double, 3>& r, const std::array<double, 3>& s) {
  const double C1 = std::hypot(r[1], r[2]), C2 = std::hypot(s[1], s[2]);
  double h1 = std::atan2(r[2], r[1]) * 180 / M_PI;
  // atan2 yields -180 to 180, while the hue ranges below count from 0 to 360. With a = 0 and b =
  // -10 the angle -90 becomes 270 and falls in the 164 to 345 branch.
  if (h1 < 0) h1 += 360;
  const double SL = r[0] < 16 ? 0.511 : 0.040975 * r[0] / (1 + 0.01765 * r[0]);
  const double SC = 0.0638 * C1 / (1 + 0.0131 * C1) + 0.638;
  // F is 0 for a grey reference and nears 1 as chroma grows. At C1 = 0 the hue therefore drops out
  // and SH equals SC, 0.638.
  const double F = std::sqrt(std::pow(C1, 4) / (std::pow(C1, 4) + 1900));
  const double T = (h1 >= 164 && h1 <= 345) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168) * M_PI / 180))
                                            : 0.36 + std::fabs(0.4 * std::cos((h1 + 35) * M_PI / 180));
  const double SH = SC * (F * T + 1 - F);
  const double dL = r[0] - s[0], dC = C1 - C2;
  // The squared hue difference is what the a, b distance leaves once chroma is taken out: (3, 4)
  // against (6, 8) gives 25 - 25 = 0. Rounding can push such a remainder just below zero, hence
  // the max.
  const double dH2 = std::max(0.0, (r[1] - s[1]) * (r[1] - s[1]) + (r[2] - s[2]) * (r[2] - s[2]) - dC * dC);
  // Read from left to right, dL / SL * dL / SL is the square of dL / SL, and the chroma term works
  // the same way.
  return std::sqrt(dL / SL * dL / SL + dC / SC * dC / SC + dH2 / (SH * SH));
}

struct Row {
  QString name;
  double x, y, z;
};

class SearchTest : public ColorSetTest {
 protected:
  // Each search also checks the return code and that the reported count equals the list's size.
  // These are EXPECTs because a gtest ASSERT cannot stand in a function that returns a value.
  QList<_structColor> search(_EColorDifferenceType type, double threshold, double x, double y, double z,
                             std::vector<_structColorSet> sets = {}, const QString& name = QString(), char flags = 0) {
    // Starting at -1 shows up a call that never writes the count, even when nothing is found.
    int n = -1;
    QList<_structColor> found;
    EXPECT_EQ(set->SearchColors(sets.data(), static_cast<int>(sets.size()), name, type, threshold, x, y, z, flags,
                                flags, flags, &n, &found),
              S_OK);
    EXPECT_EQ(n, found.size());
    return found;
  }
  // Colours written by the engine's own tool, in one statement.
  std::vector<Row> fill(int count, unsigned seed) {
    q(
        QStringLiteral("INSERT INTO colorsets (colorset_id, colorset_name, colorset_type, colorset_properties) VALUES "
                       "(1, 'Seeded', 0, 0)"));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(1, 95);
    std::vector<Row> rows;
    QStringList colours, sequence;
    for (int i = 0; i < count; ++i) {
      // Two decimals below 100 are at most four significant digits, so the number written into the
      // SQL text is the one the oracle computes with.
      const Row r{QStringLiteral("c%1").arg(i), std::round(value(random) * 100) / 100,
                  std::round(value(random) * 100) / 100, std::round(value(random) * 100) / 100};
      rows.push_back(r);
      colours << QStringLiteral("(%1, '%2', 1, 0, %3, %4, %5, 0)").arg(i + 1).arg(r.name).arg(r.x).arg(r.y).arg(r.z);
      sequence << QStringLiteral("(1, %1, %1)").arg(i + 1);
    }
    q(QStringLiteral("INSERT INTO colors (color_id, color_name, color_set, color_ref, color_x, color_y, color_z, "
                     "color_properties) VALUES ") +
      colours.join(u','));
    q(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES ") +
      sequence.join(u','));
    return rows;
  }
};

TEST(SearchOracle, AgreesWithLittleCms) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(1, 95);
  for (int i = 0; i < 2000; ++i) {
    // The order in which the three arguments are drawn is unspecified, which is harmless here
    // since all come from the same range.
    const auto a = labOf(value(random), value(random), value(random));
    const auto b = labOf(value(random), value(random), value(random));
    const cmsCIELab la{a[0], a[1], a[2]}, lb{b[0], b[1], b[2]};
    ASSERT_NEAR(cie76(a, b), cmsDeltaE(&la, &lb), 1e-9);
    ASSERT_NEAR(cmc(a, b), cmsCMCdeltaE(&la, &lb, 1, 1), 1e-6);
  }
}

// 2,000 seeded colours, 50 targets near them, thresholds 0.5, 2 and 5, both differences in
// both modes. Rows within 1e-6 of a threshold are only counted, not compared.
TEST_F(SearchTest, FindsWhatTheOracleFinds) {
  const std::vector<Row> rows = fill(2000, 11);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pick(0, 1999);
  std::uniform_real_distribution<double> nudge(-1.5, 1.5);
  int boundary = 0, compared = 0;
  for (int t = 0; t < 50; ++t) {
    const Row& near = rows[pick(random)];
    // A nudge can carry a target below zero, for example 1 - 1.5 = -0.5, so the linear part of the
    // Lab formula is exercised too.
    const double x = near.x + nudge(random), y = near.y + nudge(random), z = near.z + nudge(random);
    const auto target = labOf(x, y, z);
    for (const bool useCmc : {false, true}) {
      // Distances do not depend on the threshold, so one map serves all three thresholds and the
      // nearest-colour check.
      std::map<QString, double> distance;
      for (const Row& r : rows) {
        const auto lab = labOf(r.x, r.y, r.z);
        distance[r.name] = useCmc ? cmc(target, lab) : cie76(target, lab);
      }
      for (const double threshold : {0.5, 2.0, 5.0}) {
        const QList<_structColor> found =
            search(useCmc ? ColorDifferenceType_CMC : ColorDifferenceType_dE, threshold, x, y, z);
        std::set<QString> got;
        for (const _structColor& c : found) got.insert(c.bstrColorName);
        for (const auto& [name, d] : distance) {
          if (std::fabs(d - threshold) < 1e-6) {
            ++boundary;
            continue;
          }
          ++compared;
          // Presence and absence are both checked, so a missing colour fails as surely as an extra
          // one.
          ASSERT_EQ(got.count(name) == 1, d < threshold)
              << name.toStdString() << " at " << d << ", threshold " << threshold << (useCmc ? " CMC" : " dE");
        }
        // The single nearest, not above the threshold.
        const auto nearest = std::min_element(distance.begin(), distance.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
        const QList<_structColor> best =
            search(useCmc ? ColorDifferenceType_CMC_Best : ColorDifferenceType_dE_Best, threshold, x, y, z);
        if (std::fabs(nearest->second - threshold) < 1e-6) continue;
        ASSERT_EQ(best.size(), nearest->second <= threshold ? 1 : 0);
        if (!best.isEmpty()) {
          // Distances are compared rather than names, so either of two equally near colours is
          // accepted.
          EXPECT_NEAR(distance[best[0].bstrColorName], nearest->second, 1e-9);
        }
      }
    }
  }
  // 50 targets, 2 differences, 3 thresholds and 2,000 rows make 600,000 pairs. The floor guards
  // against a run that passes because it skipped most of them.
  EXPECT_GT(compared, 500000);
  RecordProperty("boundary_rows", boundary);
}

TEST_F(SearchTest, SelectsBySetsAndNamesAndReportsTheSet) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Book"), 0), S_OK);
  ASSERT_EQ(set->AddColorCard(QStringLiteral("Clipboard"), 0), S_OK);
  add(QStringLiteral("Book"), QStringLiteral("Red 1"), 41, 21, 2);
  add(QStringLiteral("Book"), QStringLiteral("Red 2"), 40, 21, 2);
  add(QStringLiteral("Clipboard"), QString(), 5, 5, 5, ColorSetType_Card);
  // No selection and no name: every colour of both kinds, free slots too.
  EXPECT_EQ(search(ColorDifferenceType_None, 0, 0, 0, 0).size(), 3);
  // The three flags never narrow the result.
  EXPECT_EQ(search(ColorDifferenceType_None, 0, 0, 0, 0, {}, QString(), 1).size(), 3);
  // The lower-case pattern has to match "Book", so set names are matched without regard to case.
  const QList<_structColor> red = search(ColorDifferenceType_None, 0, 0, 0, 0,
                                         {{QStringLiteral("b%"), ColorSetType_Book, 0}}, QStringLiteral("Red%"));
  ASSERT_EQ(red.size(), 2);
  EXPECT_EQ(red[0].lngID, red[1].lngID);  // the set's identifier
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_id FROM colorsets WHERE colorset_name = 'Book'")),
            QString::number(red[0].lngID));
  // The name exists but as a book, so name and type must both match.
  EXPECT_TRUE(search(ColorDifferenceType_None, 0, 0, 0, 0, {{QStringLiteral("Book"), ColorSetType_Card, 0}}).isEmpty());
  // The nearest at 1000 or more is no result, whatever the threshold.
  EXPECT_TRUE(search(ColorDifferenceType_dE_Best, 1e9, 1e12, 0, 0).isEmpty());
}

}  // namespace
