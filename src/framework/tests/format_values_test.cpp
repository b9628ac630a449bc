#include "framework/format_values.h"

#include <gtest/gtest.h>

namespace format_values_test {

namespace {

// A value that rounds to zero at the precision shown has no sign: the a and b of a neutral
// colour come out of the conversion as tiny negatives.
TEST(FormatValues, FillsConversionsAndShowsNoNegativeZero) {
  const struct {
    const char* format;
    QList<QVariant> values;
    const char* text;
  } cases[] = {
      {"L: %.2f  a: %.2f  b: %.2f", {50.0, -0.0001, -0.004}, "L: 50.00  a: 0.00  b: 0.00"},
      {"b %.1f", {-0.04}, "b 0.0"},
      {"b %.1f", {-0.05}, "b -0.1"},
      {"%.0f", {-0.4}, "0"},
      {"%f", {-0.0}, "0.000000"},
      {"%.2f %s %d%%", {-1.005, QStringLiteral("x"), -3}, "-1.00 x -3%"},
      {"%.2f and %.2f", {1.0}, "1.00 and %.2f"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(veyra::formatValues(QString::fromUtf8(c.format), c.values), QString::fromUtf8(c.text)) << c.format;
}

}  // namespace

}  // namespace format_values_test
