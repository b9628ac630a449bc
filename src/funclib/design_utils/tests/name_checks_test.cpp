/*
 * Runs the name checks against one design built for the whole suite, and the rules beneath them
 * against plain lists. The design tests first rename screens, colorways, packages or masks and
 * then go through a table of wanted names with the text and result expected for each. Names set by
 * one test stay in the shared design, so a test has to rename the parts it compares with and
 * cannot count on what an earlier one left. The NameRules tests need no design: they shorten a
 * candidate and let uniqueName rewrite it in place. The last test uses a design whose calls fail
 * and expects an exception and an untouched name.
 */
#include "funclib/design_utils/name_checks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/name_rules_p.h"
#include "platform/com_object.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/qstring_print.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::design_utils::kLongNameLimits;
using veyra::design_utils::uniqueName;

// The field own is the index of the element the name is meant for, or -1 for an element that does
// not exist yet. An element does not clash with itself: with "Red" on screen 0, "Red" stays as it
// is for own 0 but becomes "Red 3" for own -1.
struct NameCase {
  const char* given;
  short own;
  const char* checked;
  _ENameChanged result;
};

// Each case checks both results of a call: the returned reason and the text rewritten through the
// pointer. The checks store nothing in the design, so cases do not influence one another: after
// "Red" has become "Red 3", a later "Gr:ay" still gets 3 and not 4.
void expectCases(IPattern* design, _ENameChanged (*check)(IPattern*, QString*, short),
                 std::initializer_list<NameCase> cases) {
  for (const NameCase& c : cases) {
    QString name = QString::fromUtf8(c.given);
    SCOPED_TRACE(c.given);
    EXPECT_EQ(check(design, &name, c.own), c.result);
    EXPECT_EQ(name, QString::fromUtf8(c.checked));
  }
}

// One full design for the suite; each test names its parts as it needs them.
class NameChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    // Detach hands the reference over to the raw static pointer, so nothing releases the design
    // until TearDownTestSuite does.
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("names")) + "/N.ziz", {}).Detach();
  }
  static void TearDownTestSuite() {
    // Destroy has to come while the reference is still held; Release then gives back the one taken
    // over by Detach.
    design->Destroy();
    design->Release();
    design = nullptr;
  }

  // Names the screens of package 0 in order; screens beyond the list are named without digits.
  static void nameScreens(QStringList names) {
    ComPtr<IScreenInfoHeader> header;
    ASSERT_EQ(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    unsigned short n = 0;
    header->GetNrOfScreens(0, &n);
    // A longer list than there are screens fails here instead of losing names. Fillers end in a
    // letter because a number at their end could raise the number the check hands out: after three
    // given names the fourth screen becomes "Filler D".
    ASSERT_GE(n, names.size());
    while (names.size() < n) names << QStringLiteral("Filler ") + QChar(char16_t(u'A' + names.size()));
    ComPtr<IScreenInfo> info;
    ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    for (unsigned short s = 0; s < n; ++s) {
      ASSERT_EQ(info->SetName(s, QStringLiteral("~%1").arg(s)), S_OK);  // no clash while renaming
    }
    // This second pass starts only when no screen holds an old name any more, so a wanted name
    // cannot meet the same text on a later screen.
    for (unsigned short s = 0; s < n; ++s) {
      ASSERT_EQ(info->SetName(s, names[s]), S_OK);
      // Reading the name back proves that the design stored exactly this text; the expected
      // numbers depend on it.
      QString back;
      info->GetName(s, &back);
      ASSERT_EQ(back, names[s]);
    }
  }

  // There are no fillers here: the list has to match the number of colorways exactly, which is why
  // both callers give three names.
  static void nameColorways(const QStringList& names) {
    ComPtr<IColorInfo> info;
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    unsigned short n = 0;
    info->GetNumberOfColorways(&n);
    ASSERT_EQ(n, names.size());
    for (unsigned short c = 0; c < n; ++c) {
      ComPtr<IColorwayHeader> colorway;
      ASSERT_EQ(info->GetColorwayHeader(c, colorway.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(colorway->SetName(names[c]), S_OK);
    }
  }

  // Static because the suite's setup and teardown run without a fixture object; valid only between
  // the two.
  static IPattern* design;
};
IPattern* NameChecks::design = nullptr;

TEST_F(NameChecks, ScreenNamesAreCleanedShortenedAndNumberedAgainstTheOtherScreens) {
  // The highest number at the end of a name is the 2 of "Blue 2", so each name that needs a number
  // gets 3, although "Red 1" would be free. Removing a forbidden character is enough to get a
  // number, even without a clash, and a clash found after the cleaning is reported as a duplicate.
  // An empty name turns into the bare number, and cutting to twenty characters is not reported as
  // a change.
  nameScreens({"Red", "Blue 2", "Green"});
  expectCases(design, CheckScreenName,
              {
                  {"Red", -1, "Red 3", NameChanged_Duplicate},
                  {"Red", 0, "Red", NameChanged_None},  // its own name
                  {"Blue 2", 1, "Blue 2", NameChanged_None},
                  {"  Blue 2  ", -1, "Blue 3", NameChanged_Duplicate},
                  {"Gr:ay", -1, "Gray 3", NameChanged_ForbiddenCharacters},
                  {"Re:d", -1, "Red 3", NameChanged_Duplicate},  // clashes once cleaned
                  {"a\\b/c:d*e?f\"g<h>i|j", -1, "abcdefghij 3", NameChanged_ForbiddenCharacters},
                  {"", -1, "3", NameChanged_None},
                  {"    ", -1, "3", NameChanged_None},
                  {"red", -1, "red", NameChanged_None},  // case counts
                  {"GREEN", 2, "GREEN", NameChanged_None},
                  {"Été € 红", -1, "Été € 红", NameChanged_None},  // outside the 8-bit code page: kept
                  {"  Yellow\t", -1, "Yellow", NameChanged_None},
                  {"ABCDEFGHIJKLMNOPQRST", -1, "ABCDEFGHIJKLMNOPQRST", NameChanged_None},
                  {"ABCDEFGHIJKLMNOPQRSTU", -1, "ABCDEFGHIJKLMNOPQRST", NameChanged_None},
                  {"2nd Blue", 0, "2nd Blue", NameChanged_None},
              });
}

TEST_F(NameChecks, ANumberedScreenNameLosesEverythingFromItsFirstDigitAndKeepsWithinTwentyCharacters) {
  // The number follows the highest one among all screens, not among those with the same stem:
  // "Layer 12" turns "Screen 7" into "Screen 13". The stem of "2nd Blue:" is empty, as its first
  // character is a digit, so only 13 remains.
  nameScreens({"Screen 7", "Layer 12", "ABCDEFGHIJKLMNOPQRST"});
  expectCases(design, CheckScreenName,
              {
                  {"Screen 7", -1, "Screen 13", NameChanged_Duplicate},
                  {"Screen 7", 0, "Screen 7", NameChanged_None},
                  {"2nd Blue:", -1, "13", NameChanged_ForbiddenCharacters},
              });
  // Here "A 9" makes the next number 10. The 25 letters are first cut to 20, which matches the
  // third screen; " 10" then takes three places, so 17 letters stay, up to Q.
  nameScreens({"A 9", "2nd Blue", "ABCDEFGHIJKLMNOPQRST"});
  expectCases(design, CheckScreenName,
              {
                  {"ABCDEFGHIJKLMNOPQRSTUVWXY", -1, "ABCDEFGHIJKLMNOPQ 10", NameChanged_Duplicate},
                  {"2nd Blue", -1, "10", NameChanged_Duplicate},
              });
}

TEST_F(NameChecks, ColorwayNamesKeepALeadingDigitAndStartFromTheDefaultText) {
  // None of these names ends in a number, so numbering starts at 1. Colorway names hold ten
  // characters, which "2nd Blue 1" fills exactly. "Sunset at sea" is cut to "Sunset at " and then
  // loses the blank.
  nameColorways({"2nd Blue", "Dawn", "Night"});
  expectCases(design, CheckColorwayName,
              {
                  {"2nd Blue", -1, "2nd Blue 1", NameChanged_Duplicate},
                  {"2nd Blue", 0, "2nd Blue", NameChanged_None},
                  {"Dawn 5", -1, "Dawn 5", NameChanged_None},
                  {"", -1, "Colorway 1", NameChanged_None},
                  {"Sunset at sea", -1, "Sunset at", NameChanged_None},  // ten characters, trimmed
                  {"Da:wn", -1, "Dawn 1", NameChanged_Duplicate},
              });
  // An empty name stands for "Colorway 1" itself. For own 0 that is the colorway's present name
  // and stays; for a new colorway it is taken, and the 4 of "Dawn 4" leads to "Colorway 5".
  nameColorways({"Colorway 1", "Dawn 4", "Night"});
  expectCases(design, CheckColorwayName,
              {
                  {"", -1, "Colorway 5", NameChanged_Duplicate},
                  {"", 0, "Colorway 1", NameChanged_None},
                  {"Morning 12", -1, "Morning 12", NameChanged_None},
                  {"Night", -1, "Night 5", NameChanged_Duplicate},
              });
}

TEST_F(NameChecks, PackageAndMaskNamesAreComparedWithTheirOwnKind) {
  ComPtr<IImageModelContainerHeader> packages;
  ASSERT_EQ(design->GetImageModelContainerHeader(packages.ReleaseAndGetAddressOf()), S_OK);
  unsigned short n = 0;
  packages->GetNrOfPackages(&n);
  ASSERT_GE(n, 2);
  ASSERT_EQ(packages->SetPackageName(0, QStringLiteral("Ground")), S_OK);
  ASSERT_EQ(packages->SetPackageName(1, QStringLiteral("Motif 4")), S_OK);
  ComPtr<IMaskInfo> masks;
  ASSERT_EQ(design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), S_OK);
  // The mask shares the name "Ground" with package 0 on purpose. For the masks only the 1 of "P 1"
  // counts, so the next number is 2; the screen "Blue 2" would make it 3 and the package "Motif 4"
  // would make it 5 if they were looked at.
  ASSERT_EQ(masks->SetName(0, QStringLiteral("Ground"), 0), S_OK);
  nameScreens({"Motif", "Blue 2", "Green"});
  expectCases(design, CheckPackageName,
              {
                  {"Ground", -1, "Ground 5", NameChanged_Duplicate},
                  {"Motif 4", 1, "Motif 4", NameChanged_None},
                  {"Motif", -1, "Motif", NameChanged_None},  // a screen's name, not a package's
                  {"Motif 4", -1, "Motif 5", NameChanged_Duplicate},
              });
  // The design's alpha mask is named "P 1".
  expectCases(design, CheckMaskName,
              {
                  {"Ground", -1, "Ground 2", NameChanged_Duplicate},
                  {"Ground", 0, "Ground", NameChanged_None},
                  {"P 1", 0, "P 2", NameChanged_Duplicate},
                  {"", -1, "2", NameChanged_None},
              });
}

TEST_F(NameChecks, PictureNamesAreOnlyTrimmedOrReplacedByTheDefaultText) {
  // Pictures are neither numbered nor shortened: the 38 characters of the last case stay. One
  // forbidden character replaces the whole name instead of just being dropped, and an empty name
  // has a result of its own, where the other checks report no change.
  expectCases(
      design, CheckPictureName,
      {
          {"  Back  ", -1, "Back", NameChanged_None},
          {"a/b", -1, "Picture", NameChanged_ForbiddenCharacters},
          {"   ", -1, "Picture", NameChanged_EmptyPicture},
          {"", 3, "Picture", NameChanged_EmptyPicture},
          {"A very long picture name beyond twenty", -1, "A very long picture name beyond twenty", NameChanged_None},
      });
}

TEST(NameRules, TheNumberedNameIsNeverOneThatExists) {
  // Trailing numbers beyond an int, names that differ only in blanks or case, and stems the
  // limit cuts to the same text.
  const QStringList names = {
      "Red 2147483647",       "Red 1", " Red 2 ", "red 3", "Red 99999999999999999999", "ABCDEFGHIJKLMNOPQ 1", "1", "2",
      "ABCDEFGHIJKLMNOPQRST", ""};
  const QStringList candidates = {"Red", "Red 1", "",     " ", "ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQ 1",
                                  "1",   "Re|d",  "red 3"};
  // -1 is a new element; 0, 1 and 6 are the owners of "Red 2147483647", "Red 1" and "1", whose own
  // names must not count as taken.
  for (int own : {-1, 0, 1, 6}) {
    for (const QString& given : candidates) {
      QString candidate = veyra::design_utils::shortenedName(given, kLongNameLimits);
      uniqueName(candidate, names, own, kLongNameLimits);
      SCOPED_TRACE((given + " -> " + candidate + QStringLiteral(" own %1").arg(own)).toStdString());
      EXPECT_LE(candidate.size(), 20);
      for (int i = 0; i < names.size(); ++i) {
        if (i != own) {
          // The existing name is trimmed because blanks around it do not make it another name: "
          // Red 2 " also rules out "Red 2". The empty entry in the list likewise rules out an
          // empty result.
          EXPECT_NE(candidate, names[i].trimmed());
        }
      }
    }
  }
}

TEST(NameRules, ANameIsComparedAsItWillBeStored) {
  struct Case {
    const char* given;
    QStringList names;
    const char* checked;
    _ENameChanged result;
  };
  // In the case with the long name, the first twenty characters are "a name that is much" and a
  // blank. Without the blank the text equals the existing name, so it is a duplicate; " 1" needs
  // two places, which leaves the 18 characters "a name that is muc".
  const Case cases[] = {
      // A number written with other leading zeros is the same number.
      {"01", {"1"}, "2", NameChanged_Duplicate},
      {"1", {"001"}, "2", NameChanged_Duplicate},
      {"00", {"0"}, "1", NameChanged_Duplicate},
      {"Red 007", {"Red 7", "Blue"}, "Red 8", NameChanged_Duplicate},
      {"Red 07", {"Red7"}, "Red 07", NameChanged_None},  // another text before the number
      {"Red 0", {"Red"}, "Red 0", NameChanged_None},     // a number is not the lack of one
      {"Red 10", {"Red 1"}, "Red 10", NameChanged_None},
      // Cut to twenty characters it ends in a blank, which the stored name does not keep.
      {"a name that is much longer", {"a name that is much"}, "a name that is muc 1", NameChanged_Duplicate},
      {"Red :", {"Red"}, "Red 1", NameChanged_Duplicate},
  };
  for (const Case& c : cases) {
    QString candidate = veyra::design_utils::shortenedName(QString::fromUtf8(c.given), kLongNameLimits);
    SCOPED_TRACE(c.given);
    EXPECT_EQ(uniqueName(candidate, c.names, -1, kLongNameLimits), c.result);
    EXPECT_EQ(candidate, QString::fromUtf8(c.checked));
  }
  // The number the name gets is not a zero-padded copy of another one either.
  QString candidate = QStringLiteral("Red");
  // Counting starts over after the largest int, and "Red 01" already holds the number 1, so 2 is
  // the first free one.
  EXPECT_EQ(uniqueName(candidate, {"Red", "Red 2147483647", "Red 01"}, -1, kLongNameLimits), NameChanged_Duplicate);
  EXPECT_EQ(candidate, QStringLiteral("Red 2"));
}

// The next number is normally the highest plus one, which an int cannot hold after 2147483647. The
// search then begins at 1, and "Red 1" is taken.
TEST(NameRules, ANumberPastTheLargestIntStartsOverAtTheFirstFreeOne) {
  QString candidate = QStringLiteral("Red");
  EXPECT_EQ(uniqueName(candidate, {"Red", "Red 2147483647", "Red 1"}, -1, kLongNameLimits), NameChanged_Duplicate);
  EXPECT_EQ(candidate, QStringLiteral("Red 2"));
}

// Adds nothing to the stub: the calls the checks make on it fail, which is all this test needs.
class CFailingDesign : public ComObject<CFailingDesign, veyra::test::PatternStub> {};

TEST(NameChecksErrors, FailedDesignCallsThrowAndLeaveTheNameAsItWas) {
  ComPtr<CFailingDesign> d = makeComObject<CFailingDesign>();
  for (auto check : {CheckScreenName, CheckPackageName, CheckMaskName, CheckColorwayName}) {
    // The text contains a forbidden character, so a check that cleaned the name before asking the
    // design would be noticed by the comparison below.
    QString name = QStringLiteral("Re:d");
    EXPECT_THROW(check(d.Get(), &name, -1), CVeyraException);
    EXPECT_EQ(name, QStringLiteral("Re:d"));
    try {
      check(nullptr, &name, -1);
      // Reached only if the call returns without throwing.
      ADD_FAILURE() << "no design";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), 7);
    }
    EXPECT_THROW(check(d.Get(), nullptr, -1), CVeyraException);
  }
}

}  // namespace
