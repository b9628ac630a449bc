// Numbers read from a field's text by the C runtime's rules in the C locale, whatever the
// user's locale, with the limits saturated.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>

#include "ui/widgets/number_text.h"

namespace veyra::widgets {
namespace number_text_test {
namespace {

TEST(NumberText, IntegerPrefixesSaturateAtTheLimits) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case c : {Case{"", 0}, Case{"12abc", 12}, Case{"  \t-42", -42}, Case{"+7", 7}, Case{"-", 0},
                       Case{"abc", 0}, Case{"3.9", 3}, Case{"- 5", 0}, Case{"2147483647", INT_MAX},
                       Case{"2147483648", INT_MAX}, Case{"99999999999999999999999", INT_MAX},
                       Case{"-2147483648", INT_MIN}, Case{"-99999999999999999999", INT_MIN}, Case{"0012", 12}})
    EXPECT_EQ(textToInt(QString::fromUtf8(c.text)), c.value) << c.text;
  EXPECT_EQ(textToInt(QStringLiteral("\u0663")), 0) << "only ASCII digits count";
}

TEST(NumberText, DecimalPrefixesUseThePointInEveryLocale) {
  // A German locale writes "," as its decimal point; the fields keep ".".
  const char* before = setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct Case {
    const char* text;
    double value;
  };
  for (const Case c : {Case{"", 0}, Case{"2.", 2}, Case{".5", 0.5}, Case{".", 0}, Case{" -1.25x", -1.25},
                       Case{"1,5", 1}, Case{"1e3", 1000}, Case{"1e", 1}, Case{"1e+", 1}, Case{"2.5E-1", 0.25},
                       Case{"+.5e1", 5}, Case{"nan", 0}, Case{"inf", 0}, Case{"0x10", 0}, Case{"e5", 0}})
    EXPECT_DOUBLE_EQ(textToDouble(QString::fromUtf8(c.text)), c.value) << c.text;
  EXPECT_TRUE(std::isinf(textToDouble(QStringLiteral("1e999"))));
  EXPECT_EQ(fixedText(0.5, 3), QStringLiteral("0.500"));
  if (before) setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace number_text_test
}  // namespace veyra::widgets
