/*
 * Checks that a GUID survives the trip between text and value, that malformed text is refused, and
 * that ordering and hashing go by value.
 */
#include <gtest/gtest.h>

#include "platform/guid.h"

TEST(Guid, ParsesAndFormatsTheRegistryForm) {
  // Being constexpr, the parse runs in the compiler, and the static_asserts check its fields
  // there.
  constexpr GUID g = GUID::parse("{DA232AC2-DE4C-11D3-823C-00508B03223A}");
  static_assert(g.Data1 == 0xDA232AC2 && g.Data2 == 0xDE4C && g.Data3 == 0x11D3);
  static_assert(g.Data4[0] == 0x82 && g.Data4[7] == 0x3A);
  EXPECT_EQ(g.toString(), "{DA232AC2-DE4C-11D3-823C-00508B03223A}");
  // Braces may be left out and lower-case digits are accepted; toString gives upper case with
  // braces.
  EXPECT_EQ(GUID::tryParse("da232ac2-de4c-11d3-823c-00508b03223a"), g);
  EXPECT_EQ(GUID::tryParse(g.toString()), g);
}

TEST(Guid, RefusesMalformedText) {
  for (const char* bad : {"", "{}", "{DA232AC2-DE4C-11D3-823C-00508B03223A", "DA232AC2DE4C11D3823C00508B03223A",
                          "{DA232AC2-DE4C-11D3-823C-00508B03223G}", "{DA232AC2+DE4C-11D3-823C-00508B03223A}",
                          "[DA232AC2-DE4C-11D3-823C-00508B03223A]"})
    EXPECT_FALSE(GUID::tryParse(bad)) << bad;
}

TEST(Guid, OrdersAndHashesByValue) {
  const GUID a = GUID::parse("{00000001-0000-0000-0000-000000000000}");
  // Differs from a in the last byte alone, so the comparison has to reach the end of Data4.
  const GUID b = GUID::parse("{00000001-0000-0000-0000-000000000001}");
  EXPECT_LT(a, b);
  EXPECT_NE(std::hash<GUID>{}(a), std::hash<GUID>{}(b));
  EXPECT_TRUE(GUID_NULL.isNull());
}
