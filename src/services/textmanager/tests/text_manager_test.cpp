// The text manager without windows: language, texts and the unattended answers.
#include "platform/com_object.h"
#include "text_manager_fixture.h"

namespace veyra::test {
namespace text_manager_test {
namespace {

// The constructor reads language 4/2 from the store and writes that language's font back, so the
// fake holds MingLiU 12 without a SetLanguage call. The result is -1 until a message has been
// answered.
TEST_F(TextManagerTest, StartsWithTheStoredLanguageAndNoResult) {
  settings->lang = 4;
  settings->subLang = 2;
  tm = create();
  unsigned short l = 0, s = 0;
  ASSERT_EQ(tm->GetCurrentLanguage(&l, &s), S_OK);
  EXPECT_EQ(l, 4);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(settings->fontName, "MingLiU");
  EXPECT_EQ(settings->fontSize, 12);
  EXPECT_EQ(result(), -1);
}

// SetUp has published a store, so it is withdrawn before create(). The manager then falls back to
// language 9/1 and logs no failure, while later calls that need the store do fail.
TEST_F(TextManagerTest, WithoutSettingsStoreSpeaksEnglishWithoutAFailure) {
  DllReleaseVeyraRegistry();
  tm = create();
  unsigned short l = 0, s = 0;
  tm->GetCurrentLanguage(&l, &s);
  EXPECT_EQ(l, 9);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(logLinesStartingWith("Error: Failed to set language"), 0);
  EXPECT_EQ(tm->SetLanguage(7, 1), E_FAIL) << "a missing store fails SetLanguage";
  EXPECT_EQ(tm->SetConfirmationDialog(1), E_FAIL) << "and the confirmations";
}

TEST_F(TextManagerTest, SetLanguageWritesTheLanguagesFont) {
  tm = create();
  struct Case {
    unsigned short lang;
    const char* font;
    int size;
  };
  // Neighbouring cases differ in font and size, so from the second case on a skipped write would
  // leave the previous values in the store and fail the test.
  for (const Case& c : {Case{17, "MS Gothic", 12}, Case{7, "Arial", 16}, Case{4, "MingLiU", 12}}) {
    ASSERT_EQ(tm->SetLanguage(c.lang, 1), S_OK);
    EXPECT_EQ(settings->fontName, c.font);
    EXPECT_EQ(settings->fontSize, c.size);
  }
}

TEST_F(TextManagerTest, LanguageTable) {
  tm = create();
  unsigned short n = 0, l = 0, s = 0;
  tm->GetNrOfAvailableLanguages(&n);
  EXPECT_EQ(n, 8);
  QString name;
  ASSERT_EQ(tm->GetAvailableLanguage(6, &name, &l, &s), S_OK);
  EXPECT_EQ(l, 4);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(name, "Chinese (simplified)");
  name = "untouched";
  // Valid positions run from 0 to 7, so 8 is the first one past the table. S_FALSE must leave the
  // outputs as they were.
  EXPECT_EQ(tm->GetAvailableLanguage(8, &name, &l, &s), S_FALSE);
  EXPECT_EQ(name, "untouched");
}

// The title and text of confirmation 10 are two parts of one catalog string. A null output gives
// E_FAIL.
TEST_F(TextManagerTest, TextsByNumber) {
  tm = create();
  QString text;
  tm->GetColorName(0xFFFFFF, &text);
  EXPECT_EQ(text, "White");
  tm->GetConfirmationText(10, &text);
  EXPECT_EQ(text, "This clears the undo and redo history of the design. Go on?");
  tm->GetConfirmationTitle(10, &text);
  EXPECT_EQ(text, "Undo history");
  EXPECT_EQ(tm->GetString(1, nullptr), E_FAIL);
}

TEST_F(TextManagerTest, BackgroundJobAnswersWithoutWindowsAndLogsEachMessage) {
  tm = create();
  // Switched on after create(), because the mode is asked for at each message and not kept from
  // construction.
  g_backgroundJob = true;
  ASSERT_EQ(tm->SetQuestionDialogEx(62, "/data/book.txt", MB_YESNO), S_OK);
  EXPECT_EQ(result(), IDYES);
  // The unattended answer follows the kind of message, not the button style: a custom dialog gives
  // IDYES even with OK and Cancel buttons.
  ASSERT_EQ(tm->SetCustomDialog("Title", "two\nlines", MB_OKCANCEL), S_OK);
  EXPECT_EQ(result(), IDYES);
  ASSERT_EQ(tm->SetWarningDialog(34), S_OK);
  EXPECT_EQ(result(), IDOK);
  ASSERT_EQ(tm->SetErrorDialog(4165), S_OK);
  EXPECT_EQ(result(), IDOK);

  const QStringList lines = logger->lines();
  EXPECT_TRUE(lines.contains(
      "Question: A question dialog was displayed to user and returned with YES, Question: The colour-book file "
      "\"/data/book.txt\" needed by the database conversion cannot be read. The conversion stops. (Number:62)"));
  // The line feed in the text becomes a space in the log line.
  EXPECT_TRUE(lines.contains("Custom: A custom dialog was displayed to user and returned with YES: two lines"));
  EXPECT_EQ(logLinesStartingWith("Warning: A warning dialog was displayed to user"), 1);
  EXPECT_EQ(lines.count("Info: An error dialog was displayed to user, Error: The file was not found. (Number: 4165)"),
            1);
}

TEST_F(TextManagerTest, ErrorRecordLineKeepsLineFeedsAndNamesTheSource) {
  tm = create();
  g_backgroundJob = true;
  _QVComError rec;
  rec.inErrNumber = 4096;
  rec.inSourceLineNumber = 42;
  setRecordFileName(rec, "Reader.cpp");
  ASSERT_EQ(tm->SetErrorDialogExt(rec), S_OK);
  EXPECT_EQ(logLinesStartingWith("Info: An error dialog was displayed to user, Error: Error ( ZUL 4096 ): [4096]\n "
                                 "(Number: 4096) in File: Reader.cpp at Line: 42"),
            1);
}

// The first half runs attended, so a dialog would open if the stored switch were ignored. In the
// second half the switch is still 0, yet the message is logged, with "#Title" cut from its text.
TEST_F(TextManagerTest, ConfirmationSwitchedOffAnswersOkSilentlyButBackgroundStillLogs) {
  tm = create();
  settings->confirmations[9] = 0;  // confirmation 10
  ASSERT_EQ(tm->SetConfirmationDialog(10), S_OK);
  EXPECT_EQ(result(), IDOK);
  EXPECT_EQ(logLinesStartingWith("Confirmation:"), 0);

  g_backgroundJob = true;
  ASSERT_EQ(tm->SetConfirmationDialogEx(10, "Replace all?#Title"), S_OK);
  EXPECT_EQ(result(), IDOK);
  EXPECT_TRUE(logger->lines().contains(
      "Confirmation: An confirmation dialog was displayed to user, Comfirmation: Replace all? (Number:10)"));
}

// The event counts tell which service the manager forwards to: after the second call the first
// service stays at 1 and the replacement rises from 0 to 1.
TEST_F(TextManagerTest, SetObserverMgrTakesTheObserverServicePublishedNow) {
  auto first = makeComObject<FakeObserver>();
  DllSetObserver(first.Get());
  tm = create();
  ComPtr<IObserving> observing;
  ASSERT_EQ(tm.As(observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(tm->SetObserverMgr(), S_OK);
  ASSERT_EQ(observing->InformObservers(ObserverEvent_ConfirmationSettingsChanged, nullptr, 0), S_OK);

  auto replacement = makeComObject<FakeObserver>();
  DllSetObserver(replacement.Get());
  ASSERT_EQ(tm->SetObserverMgr(), S_OK);
  ASSERT_EQ(observing->InformObservers(ObserverEvent_ConfirmationSettingsChanged, nullptr, 0), S_OK);
  EXPECT_EQ(first->events.size(), 1u);
  EXPECT_EQ(replacement->events.size(), 1u) << "the replaced service is still the one informed";

  // With nothing published, SetObserverMgr still succeeds and drops the replacement, whose count
  // therefore stays at 1.
  DllReleaseObserver();
  ASSERT_EQ(tm->SetObserverMgr(), S_OK);
  EXPECT_EQ(observing->InformObservers(ObserverEvent_ConfirmationSettingsChanged, nullptr, 0), S_OK)
      << "without a service nothing is forwarded";
  EXPECT_EQ(replacement->events.size(), 1u);
}

}  // namespace
}  // namespace text_manager_test
}  // namespace veyra::test
