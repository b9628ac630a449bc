// The message tables, the colour names and the assembly of error texts.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "framework/missing_text.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/color_name_p.h"
#include "services/textmanager/confirmation_text_p.h"
#include "services/textmanager/error_message_p.h"
#include "services/textmanager/message_catalog.h"
#include "services/textmanager/message_table_p.h"
#include "services/textmanager/text_manager_vb_p.h"

namespace veyra::textmanager {
namespace message_texts_test {
namespace {

TEST(MessageTable, ReadsNumbersEscapesAndSkipsWhatItCannotRead) {
  const MessageTable t =
      parseMessageTable("# comment\n\n12\tone\\ntwo\\\\three\\x\r\nbad line\n12\tagain\n-3\t\n7\ttab\\there\n");
  EXPECT_EQ(t.texts.value(12), QStringLiteral("one\ntwo\\three\\x"));
  EXPECT_EQ(t.texts.value(-3), QString(""));
  EXPECT_EQ(t.texts.value(7), QStringLiteral("tab\there"));
  ASSERT_EQ(t.problems.size(), 2);
  EXPECT_TRUE(t.problems[0].startsWith("line 4"));
  EXPECT_TRUE(t.problems[1].contains("12 given twice"));
}

TEST(MessageTable, EveryShippedTableReadsCleanly) {
  int tables = 0;
  for (QDirIterator it(":/lexivar", QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    // The iterator answers folders as well, which have nothing to read.
    if (!path.endsWith(".txt")) continue;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const MessageTable t = parseMessageTable(f.readAll());
    EXPECT_TRUE(t.problems.isEmpty()) << path.toStdString() << ": " << t.problems.join("; ").toStdString();
    EXPECT_FALSE(t.texts.isEmpty()) << path.toStdString();
    ++tables;
  }
  // A table left out of the resources would go unnoticed by the loop, so the count must be raised
  // with each table added.
  EXPECT_EQ(tables, 6);
}

TEST(MessageCatalog, TranslationsFallBackToEnglishAndUnknownNumbersStayVisible) {
  setCatalogLanguage(7);  // no German tables are shipped yet
  EXPECT_EQ(GetSingleString(63), QStringLiteral("Error"));
  // The language holds for the whole process and stays set after a test, so tests that compare
  // English texts choose it themselves.
  setCatalogLanguage(9);
  EXPECT_EQ(GetErrorString(4165), QStringLiteral("The file was not found."));
  EXPECT_EQ(GetWarningString(999999), QStringLiteral("[999999]"));
}

// The single texts the import readers name things with; a caller with a name of its own gets
// an empty text for a number without an entry, never its mark.
TEST(MessageCatalog, ReadersTextsExistAndAMissingOneIsEmptyWhereTheCallerFallsBack) {
  setCatalogLanguage(9);
  // Compared with the mark and not with an empty text: GetSingleString answers a number without an
  // entry with its mark, which is not empty.
  for (int n : {130, 429, 450, 464, 498}) EXPECT_NE(GetSingleString(n), missingTextMark(n)) << n;
  EXPECT_EQ(GetSingleString(498), QStringLiteral("Embedded CMYK profile"));
  ComPtr<ITextManager> texts;
  ASSERT_EQ(createInstance<ITextManager>(CLSID_TextManager, texts.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(singleTextOrEmpty(texts.Get(), 498), QStringLiteral("Embedded CMYK profile"));
  EXPECT_EQ(singleTextOrEmpty(texts.Get(), 999999), QString());
  // Without a text manager the answer is empty too, so a caller's own name serves in both cases.
  EXPECT_EQ(singleTextOrEmpty(nullptr, 498), QString());
}

// Red is in the lowest byte: 0x0000FF is red and 0xFF0000 blue. The last case, 0x0A0A14, has red
// 20 against green and blue 10, yet it is too dark for its hue to count.
TEST(ColorName, RulesAndHueBands) {
  struct Case {
    unsigned long rgb;
    int text;
  };
  const Case cases[] = {
      {0xFFFFFF, 76},  {0x000000, 75},  {0x808080, 131}, {0x0000FF, 106},  // white, black, mid grey, red
      {0xC0C0C0, 132}, {0xF0F0F0, 130},                                    // grey, light grey
      {0x00FF00, 109}, {0xFF0000, 111},                                    // green, blue
      {0x000080, 114}, {0xC0C0FF, 122},                                    // dark red, light red
      {0x0A0A14, 75},                                                      // dark with some hue: black
  };
  for (const Case& c : cases) EXPECT_EQ(colorNameText(c.rgb), c.text) << std::hex << c.rgb;
}

// The numbers sit on the edges of the ranges: 4096 and 8191 are the first and last of "ZUL", 8192
// already gives "KVD", and 4095 and 16384 lie just outside and get no prefix.
TEST(ErrorMessage, PrefixByNumberRange) {
  EXPECT_EQ(errorNumberPrefix(4096), "ZUL");
  EXPECT_EQ(errorNumberPrefix(8191), "ZUL");
  EXPECT_EQ(errorNumberPrefix(8192), "KVD");
  EXPECT_EQ(errorNumberPrefix(16383), "MEV");
  EXPECT_EQ(errorNumberPrefix(4095), "");
  EXPECT_EQ(errorNumberPrefix(16384), "");
}

TEST(ErrorMessage, AssemblesCaptionNumberInfosAddedTextAndIndependentText) {
  setCatalogLanguage(9);
  _QVComError rec;
  rec.inErrNumber = 4165;
  // The two numbers that are not 0 add one line each; the zeros are passed over, also between
  // them, and leave no blank line.
  rec.ainAdditionalInfo = {0, 4098, 0, 0, 4185};
  rec.bstrLangIndependant = "/tmp/a.ziz\n\n";
  EXPECT_EQ(errorRecordMessage(rec, "extra"),
            "Error ( ZUL 4165 ): The file was not found.\n\nwhile opening the file\nwhile importing\nextra"
            " [/tmp/a.ziz] ");

  _QVComError plain;
  plain.inErrNumber = 3;
  EXPECT_EQ(errorRecordMessage(plain, QString()), "Error ( 3 ): An unexpected error occurred.\n");
  // A null added text adds nothing, while an empty one that is not null still adds its line feed;
  // code that builds the added text must keep the two apart.
  EXPECT_EQ(errorRecordMessage(plain, QString("")), "Error ( 3 ): An unexpected error occurred.\n\n");
  // Trailing line feeds are cut from this text, here down to nothing, but the brackets still
  // appear because the text was given.
  plain.bstrLangIndependant = "\n\n";
  EXPECT_EQ(errorRecordMessage(plain, QString()), "Error ( 3 ): An unexpected error occurred.\n [] ");
}

// A second hash belongs to the title. Without a hash both parts are empty, so the shown text falls
// back to the whole; otherwise the user would see an empty box.
TEST(ConfirmationText, SplitsAtTheFirstHash) {
  EXPECT_EQ(confirmationMessagePart("a#b#c"), "a");
  EXPECT_EQ(confirmationTitlePart("a#b#c"), "b#c");
  EXPECT_EQ(confirmationMessagePart("whole"), "");
  EXPECT_EQ(confirmationTitlePart("whole"), "");
  EXPECT_EQ(confirmationShownText("whole"), "whole");
  EXPECT_EQ(confirmationShownText("a#b"), "a");
}

// Values outside an enumeration share one text, 211: 11 is just past the last raster mode tested,
// and -1 lies below the first correction.
TEST(TextManagerVB, EnumerationNames) {
  EXPECT_EQ(rasterModeText(0), 23);
  EXPECT_EQ(rasterModeText(10), 342);
  EXPECT_EQ(rasterModeText(11), 211);
  EXPECT_EQ(rasterCorrText(2), 401);
  EXPECT_EQ(rasterCorrText(-1), 211);
  EXPECT_EQ(screenTypeText(2), 136);
  ComPtr<ITextManagerVB> vb;
  ASSERT_EQ(createInstance<ITextManagerVB>(CLSID_TextManagerVB, vb.ReleaseAndGetAddressOf()), S_OK);
  QString name;
  ASSERT_EQ(vb->GetScreenTypeString(ScreenType_Galvano, &name), S_OK);
  EXPECT_EQ(name, "Galvano");
}

}  // namespace
}  // namespace message_texts_test
}  // namespace veyra::textmanager
