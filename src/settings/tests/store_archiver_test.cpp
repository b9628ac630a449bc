// The registry archiver as the store uses it: its text forms, and loads that keep the
// variable or refuse a bad text.
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "store_fixture.h"
#include "tagfile/registry_archiver.h"

namespace veyra::settings::test {
namespace store_archiver_test {
namespace {

TEST(StoreArchiver, WritesTheRegistryArchiverTextForms) {
  CRegistryArchiver a;
  a.SetSection(QStringLiteral("Forms"));
  a.SaveValueFloat(QStringLiteral("f"), 0.5f);
  a.SaveValueDouble(QStringLiteral("d"), 12.8);
  const unsigned char bytes[] = {1, 2, 255};
  a.SaveValueBuffer(QStringLiteral("b"), bytes, 3);
  a.SaveValueBoolean(QStringLiteral("bool"), 200);
  // storedString() opens the file through a second Registry, which sees only what has been
  // flushed.
  hive().flush();
  // Numbers are right-aligned in 20 characters: 17 blanks and the three of "0.5".
  EXPECT_EQ(storedString("Forms", "f"), QString(17, QLatin1Char(' ')) + "0.5");
  // Twenty significant digits show the binary remainder of 12.8. The text is already longer than
  // 20 characters, so it gets no blanks, and it loads back as the same double.
  EXPECT_EQ(storedString("Forms", "d"), "12.800000000000000711");
  EXPECT_EQ(storedString("Forms", "b"), "3,1,2,255,");
  // The flag keeps its byte value 200 and is not reduced to 1.
  EXPECT_EQ(storedDword("Forms", "bool"), 200u);

  float f = 0;
  double d = 0;
  a.LoadValueFloat(QStringLiteral("f"), f);
  a.LoadValueDouble(QStringLiteral("d"), d);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(d, 12.8);
}

TEST(StoreArchiver, MissingValuesLeaveTheVariableAndBadTextsAreNotTrusted) {
  CRegistryArchiver a;
  a.SetSection(QStringLiteral("Loads"));
  int i = 7;
  QString s = QStringLiteral("kept");
  double d = 2.5;
  a.LoadValueInt(QStringLiteral("none"), i);
  a.LoadValueString(QStringLiteral("none"), s);
  a.LoadValueDouble(QStringLiteral("none"), d);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(d, 2.5);

  storeString("Loads", "comma", "3,25");
  storeString("Loads", "word", "abc");
  // A comma is read as the decimal point. A text that is no number gives 0, unlike a missing
  // value, which leaves the variable as it was.
  a.LoadValueDouble(QStringLiteral("comma"), d);
  EXPECT_EQ(d, 3.25);
  a.LoadValueDouble(QStringLiteral("word"), d);
  EXPECT_EQ(d, 0.0);

  unsigned char buffer[4] = {9, 9, 9, 9};
  // In turn: a count that differs from the buffer's 4, too few bytes, a number too large for a
  // byte, and letters.
  for (const char* text : {"3,1,2,255,", "4,1,2,3,", "4,1,2,3,999,", "4,a,b,c,d,"}) {
    storeString("Loads", "buf", text);
    try {
      a.LoadValueBuffer(QStringLiteral("buf"), buffer, 4);
      ADD_FAILURE() << text << " was taken";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), 4200) << text;
    }
    // The first byte stays 9 even where the text starts with valid bytes, so a refused text leaves
    // no partial copy there.
    EXPECT_EQ(buffer[0], 9) << text;
  }
  storeString("Loads", "buf", "4,1,2,3,4,");
  a.LoadValueBuffer(QStringLiteral("buf"), buffer, 4);
  EXPECT_EQ(buffer[3], 4);
}

}  // namespace
}  // namespace store_archiver_test
}  // namespace veyra::settings::test
