// The simulation window's arithmetic against the formulas it follows: the tone graph a stored
// graph gives on a screen, the spot sizes of a resolution, how a stored name finds its entry,
// and the difference lines.
#include <gtest/gtest.h>

#include "plugins/outputparams/simulation/simulation_rules.h"
#include "testsupport/qstring_print.h"

namespace veyra::outputparams {
namespace simulation_rules_test {
namespace {

std::vector<unsigned short> ramp(int n, int step) {
  std::vector<unsigned short> g(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) g[size_t(i)] = static_cast<unsigned short>(std::min(i * step, 4095));
  return g;
}

TEST(SimulationGraph, TwoShadesShowOneValueTheLastStoredOr4095InTwoLevel) {
  const std::vector<unsigned short> g = {0, 700, 3000};
  EXPECT_EQ(simulationGraphValues(g.data(), 3, 2, false, 50), (std::vector<unsigned short>{3000}));
  EXPECT_EQ(simulationGraphValues(g.data(), 3, 2, true, 50), (std::vector<unsigned short>{4095}));
}

// c = 255 values; T = trunc(50 * 255 * 0.01 + 0.5) = 128.
TEST(SimulationGraph, TwoLevelOn256ShadesSwitchesAtTheLevelsThreshold) {
  const std::vector<unsigned short> v = simulationGraphValues(nullptr, 0, 256, true, 50);
  ASSERT_EQ(v.size(), 255u);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(v[size_t(i)], i + 1 > 128 ? 4095 : 0) << i;
  EXPECT_EQ(v[126], 0);
  EXPECT_EQ(v[127], 0);
  EXPECT_EQ(v[128], 4095);
}

TEST(SimulationGraph, AGraphOfTheScreensSizeDropsItsLeadingEntry) {
  const std::vector<unsigned short> g = ramp(256, 16);
  const std::vector<unsigned short> v = simulationGraphValues(g.data(), 256, 256, false, 0);
  ASSERT_EQ(v.size(), 255u);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(v[size_t(i)], g[size_t(i + 1)]);
}

// 4095 values on 4096 shades, value i from entry (i * 256) / 4095 of the stored array.
TEST(SimulationGraph, A256EntryGraphIsStretchedOverA4096ShadeScreen) {
  const std::vector<unsigned short> g = ramp(256, 16);
  const std::vector<unsigned short> v = simulationGraphValues(g.data(), 256, 4096, false, 0);
  ASSERT_EQ(v.size(), 4095u);
  for (int i = 0; i < 4095; ++i) ASSERT_EQ(v[size_t(i)], g[size_t((i * 256) / 4095)]) << i;
  EXPECT_EQ(v.front(), 0);
  EXPECT_EQ(v.back(), g[255]);
}

// A screen never given a simulation graph stores none: its values are zeros, not reads past
// an empty array.
TEST(SimulationGraph, AnEmptyStoredGraphGivesZerosOr4095OnTwoShadesInTwoLevel) {
  EXPECT_EQ(simulationGraphValues(nullptr, 0, 2, false, 50), (std::vector<unsigned short>{0}));
  EXPECT_EQ(simulationGraphValues(nullptr, 0, 2, true, 50), (std::vector<unsigned short>{4095}));
  EXPECT_EQ(simulationGraphValues(nullptr, 0, 256, false, 50), std::vector<unsigned short>(255, 0));
  EXPECT_TRUE(simulationGraphValues(nullptr, 0, 0, false, 50).empty());
}

TEST(SpotSizes, SixHundredDotsAnInchInMillimetresAndInInches) {
  EXPECT_EQ(spotSizeTexts(600, 0),
            (QStringList{"0.042", "0.085", "0.127", "0.169", "0.212", "0.254", "0.296", "0.339"}));
  EXPECT_EQ(spotSizeTexts(600, 1),
            (QStringList{"0.00167", "0.00333", "0.00500", "0.00667", "0.00833", "0.01000", "0.01167", "0.01333"}));
  EXPECT_EQ(spotSizeTexts(600, 2), spotSizeTexts(600, 0)) << "every mode but inch is metric";
  EXPECT_TRUE(spotSizeTexts(0, 0).isEmpty());
}

// The stored text's own entry before any that only begins with it: "HP" is not "HP-old", nor
// 72 dpi 720.
TEST(StoredEntries, AnExactEntryComesBeforeOneThatBeginsWithTheText) {
  struct Case {
    QStringList entries;
    QString stored;
    int index;
    bool exact;
  };
  for (const Case& c : {Case{{"HP-old", "HP"}, "HP", 1, true}, Case{{"HP-old", "HP"}, "hp-o", 0, false},
                        Case{{"1440", "720", "72"}, "72", 2, true}, Case{{"1440", "720"}, "72", 1, false},
                        Case{{"vpdf"}, "Gone", -1, false}, Case{{}, "x", -1, false}}) {
    const EntryMatch m = matchEntry(c.entries, c.stored);
    EXPECT_EQ(m.index, c.index) << c.stored.toStdString();
    EXPECT_EQ(m.exact, c.exact) << c.stored.toStdString();
  }
}

TEST(DifferenceLines, EachSetBitGivesItsLineInOrder) {
  const QString text = QStringLiteral("printer#name#resolution#-#structure");
  EXPECT_EQ(differenceLines(text, 0x1), QStringLiteral("printer"));
  EXPECT_EQ(differenceLines(text, 0x15), QStringLiteral("printer\nresolution\nstructure"));
  EXPECT_EQ(differenceLines(text, std::uint64_t(1) << 40), QString()) << "a bit without a line shows nothing";
}

}  // namespace
}  // namespace simulation_rules_test
}  // namespace veyra::outputparams
