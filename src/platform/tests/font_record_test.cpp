// The font record's face keeps its terminator, and the height is the screen's rounding.
#include <gtest/gtest.h>

#include "platform/font_record.h"

namespace veyra::font_record_tests {

TEST(FontRecord, ALongFaceIsCutBeforeTheTerminatorAndReadsBack) {
  FontRecord f;
  SetFontRecordFace(f, QString(40, QChar('x')));
  EXPECT_EQ(FontRecordFace(f), QString(31, QChar('x')));
  EXPECT_EQ(f.face[31], u'\0');
  SetFontRecordFace(f, QStringLiteral("Arial"));  // a shorter face leaves nothing of the longer one
  EXPECT_EQ(FontRecordFace(f), QStringLiteral("Arial"));
  for (char16_t& c : f.face) c = u'y';  // a record from a file without a terminator
  EXPECT_EQ(FontRecordFace(f).size(), 32);
}

TEST(FontRecord, HeightsOfSizesInTenthsOfAPoint) {
  struct Case {
    int tenths, height;
  };
  for (const Case& c : {Case{100, -13}, Case{180, -24}, Case{75, -10}, Case{0, 0}})
    EXPECT_EQ(FontRecordHeight(c.tenths), c.height) << c.tenths;
}

}  // namespace veyra::font_record_tests
