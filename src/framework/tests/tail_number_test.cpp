/*
 * Checks IncrementTailNumber against a table of names: trailing digits count up with carry, keep
 * their width until it overflows, and may exceed integer range; a name not ending in a digit gains
 * a 1.
 */
#include "framework/tail_number.h"

#include <gtest/gtest.h>

namespace tail_number_test {

namespace {

TEST(TailNumber, RaisesTheNumberAtTheEndWithCarryOrAppendsOne) {
  const struct {
    const char* name;
    const char* next;
  } cases[] = {
      {"Rose_copy1", "Rose_copy2"},
      {"Rose_copy9", "Rose_copy10"},
      {"a09", "a10"},
      {"a99", "a100"},
      {"x1y", "x1y1"},
      {"", "1"},
      {"7", "8"},
      {"n99999999999999999999", "n100000000000000000000"},  // beyond any integer type
  };
  for (const auto& c : cases)
    EXPECT_EQ(IncrementTailNumber(QString::fromUtf8(c.name)), QString::fromUtf8(c.next)) << c.name;
}

}  // namespace

}  // namespace tail_number_test
