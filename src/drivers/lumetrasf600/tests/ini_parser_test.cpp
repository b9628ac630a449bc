/*
 * Feeds short option texts to kvdIniParser and checks what it finds, as text and as numbers. A
 * lookup works on the section chosen with setSection, and a missing item or section raises a
 * kvdException with code 1, whose text names it.
 */
#include <gtest/gtest.h>

#include <string>

#include "drivers/lumetrasf600/kvd_exception.h"
#include "drivers/lumetrasf600/kvd_ini_parser.h"

namespace veyra::lumetrasf600 {
namespace {

struct ItemCase {
  const char* text;
  const char* section;
  const char* item;
  const char* value;  // null: missing
};

// A call that writes nothing gives back "untouched". size goes to the parser unchecked, so it must
// not exceed the 64 bytes of the buffer.
std::string textOf(const kvdIniParser& parser, const char* item, std::ptrdiff_t size = 64) {
  char buffer[64] = "untouched";
  parser.getText(item, buffer, size);
  return buffer;
}

TEST(OptionText, FindsItemsByNameWithoutRegardToCaseAndSkipsBlanksAndComments) {
  // Names must match whole, so "portx" is not "port", and a name without "=" does not count as an
  // item. A value ends at the first blank: "a b" gives "a". With a section chosen, an item of the
  // same name in another section is not found.
  const ItemCase cases[] = {
      {"port=ttyUSB0", nullptr, "port", "ttyUSB0"},
      {"  PORT   =   ttyUSB1  \r\n", nullptr, "port", "ttyUSB1"},
      {"\r\n\r\n\t \nport=a\r\nbaudrate=9600", nullptr, "baudrate", "9600"},
      {"; port=commented\nbaud=1", nullptr, "port", nullptr},
      {"   ;port=commented", nullptr, "port", nullptr},
      {"portx=1", nullptr, "port", nullptr},
      {"port", nullptr, "port", nullptr},
      {"[dev]\nport=in\n[other]\nport=out", "DEV", "port", "in"},
      {"[dev]\nbaud=1\n[other]\nport=out", "dev", "port", nullptr},
      {"port=top\n[dev]\nport=in", "", "port", "top"},
      {"port=a b", nullptr, "port", "a"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.text);
    kvdIniParser parser(c.text);
    parser.setSection(c.section);
    EXPECT_EQ(parser.hasItem(c.item), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(textOf(parser, c.item), c.value);
    } else {
      try {
        textOf(parser, c.item);
        ADD_FAILURE() << "found";
      } catch (const kvdException& e) {
        EXPECT_EQ(e.code(), 1);
        EXPECT_STREQ(e.text(), ("kvdIniParser: item '" + std::string(c.item) + "' not found").c_str());
      }
    }
  }
}

TEST(OptionText, ReadsNumbersInTheirCBaseAndStopsAtTheFirstOtherCharacter) {
  // The prefix sets the base: 0x1F is 31 and 017 is 1*8+7 = 15. Reading stops at the first
  // character that does not fit, so "-12abc" gives -12 and "abc" gives 0. A number too large is
  // held at INT32_MAX.
  const std::pair<const char*, int32_t> cases[] = {
      {"n=19200", 19200},           {"n=0x1F", 31}, {"n=017", 15}, {"n=-12abc", -12}, {"n=+7", 7}, {"n=abc", 0},
      {"n=99999999999", INT32_MAX},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(kvdIniParser(text).getInt("n"), value) << text;
}

TEST(OptionText, TextValuesFitTheBufferTheyAreGiven) {
  kvdIniParser parser("port=ttyUSB0");
  // The terminator counts towards the size: 4 gives "tty", 1 an empty text, and 0 writes nothing
  // at all.
  EXPECT_EQ(textOf(parser, "port", 0), "untouched");
  EXPECT_EQ(textOf(parser, "port", 1), "");
  EXPECT_EQ(textOf(parser, "port", 4), "tty");
}

TEST(OptionText, RefusesANullTextAndAMissingSection) {
  try {
    kvdIniParser parser(nullptr);
    ADD_FAILURE();
  } catch (const kvdException& e) {
    EXPECT_STREQ(e.text(), "kvdIniParser: NULL pointer passed to constructor");
  }
  // A missing section is refused by setSection itself, before any item is looked up.
  kvdIniParser parser("[a]\nport=1");
  try {
    parser.setSection("b");
    ADD_FAILURE();
  } catch (const kvdException& e) {
    EXPECT_EQ(e.code(), 1);
    EXPECT_STREQ(e.text(), "kvdIniParser: section 'b' not found");
  }
}

}  // namespace
}  // namespace veyra::lumetrasf600
