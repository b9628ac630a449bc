// The browser's commands on whole books on the real database: New's name loop, another book
// in the window, Save as with question 19 past 250 colours, text and XML imports with their
// conflicts, and the XML export.
#include "prompts_fixture.h"

namespace veyra::swatchery::test {
namespace {

using BookCommandsTest = PromptedTest;

TEST_F(BookCommandsTest, NewAsksUntilTheNameIsAllowed) {
  book(QStringLiteral("Shown"), 2);
  CColorViewDialog* w = open(QStringLiteral("Shown"));
  ASSERT_TRUE(w);
  names = {QStringLiteral("a:b"), QStringLiteral("New")};
  w->runCommand(32768);
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("New"), QStringLiteral("New")}));
  ASSERT_EQ(texts->messages.size(), 1u);
  EXPECT_EQ(texts->messages[0].kind, QStringLiteral("custom")) << "the name-rule box";
  EXPECT_EQ(texts->messages[0].buttons, 16u);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_name")),
            QStringLiteral("New\nShown"));
  EXPECT_EQ(w->setName(), QStringLiteral("New")) << "shown in this window";
  EXPECT_TRUE(w->entries().empty());
  // A taken name fails in the database: shown, and the name asked again; Cancel ends.
  names = {QStringLiteral("Shown")};
  w->runCommand(32768);
  EXPECT_EQ(texts->messages.back().kind, QStringLiteral("error"));
  EXPECT_EQ(prompted.size(), 4);
  EXPECT_EQ(count("colorsets"), QStringLiteral("2"));
}

TEST_F(BookCommandsTest, OpenAnotherBookAndSaveAs) {
  book(QStringLiteral("A"), 250);
  book(QStringLiteral("B"), 251);
  CColorViewDialog* w = open(QStringLiteral("A"));
  ASSERT_TRUE(w);
  chosenBook = QStringLiteral("A");
  w->runCommand(32782);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{15});
  chosenBook.clear();
  w->runCommand(32782);
  EXPECT_EQ(w->setName(), QStringLiteral("A")) << "Cancel does nothing";
  // 250 colours: no question.
  names = {QStringLiteral("bad?"), QStringLiteral("A2")};
  w->runCommand(32784);
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
  EXPECT_TRUE(texts->numbers(QStringLiteral("question")).empty());
  EXPECT_EQ(w->setName(), QStringLiteral("A2"));
  EXPECT_EQ(w->entries().size(), 250u);
  chosenBook = QStringLiteral("B");
  w->runCommand(32782);
  EXPECT_EQ(w->setName(), QStringLiteral("B"));
  // 251: question 19; No makes nothing.
  names = {QStringLiteral("B2")};
  texts->answers = {IDNO};
  w->runCommand(32784);
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{19});
  EXPECT_EQ(count("colorsets"), QStringLiteral("3"));
  names = {QStringLiteral("B2")};
  texts->answers = {IDYES};
  w->runCommand(32784);
  EXPECT_EQ(count("colorsets"), QStringLiteral("4"));
  EXPECT_EQ(w->setName(), QStringLiteral("B2"));
}

TEST_F(BookCommandsTest, TextImportConflictYesGoesOnNoRenamesAndEnds) {
  writeText(QStringLiteral("Pastel.txt"), "1\tRose\t70.0\t30.0\t10.0\n2\tSky\t80.0\t-10.0\t-25.0\n");
  writeText(QStringLiteral("Other.txt"), "1\tMoss\t50.0\t-30.0\t30.0\n");
  book(QStringLiteral("Shown"), 1);
  CColorViewDialog* w = open(QStringLiteral("Shown"));
  ASSERT_TRUE(w);
  files = path(QStringLiteral("Pastel.txt"));
  texts->answers = {IDYES};
  w->runCommand(32783);
  EXPECT_EQ(w->setName(), QStringLiteral("Pastel"));
  EXPECT_EQ(w->entries().size(), 2u);
  // Both files: Pastel exists, Yes replaces it and the import goes on with Other.
  files = path(QStringLiteral("Pastel.txt")) + u'|' + path(QStringLiteral("Other.txt"));
  texts->answers = {IDYES, IDYES, IDYES};
  w->runCommand(32783);
  EXPECT_EQ(namesOf(QStringLiteral("Pastel")), (QStringList{QStringLiteral("Rose"), QStringLiteral("Sky")}));
  EXPECT_EQ(w->setName(), QStringLiteral("Other"));
  EXPECT_EQ(texts->messages[texts->messages.size() - 2].buttons, 0x123u) << "Yes, No, Cancel";
  // No: a name under the rule, then the import under it ends the command.
  texts->messages.clear();
  names = {QStringLiteral("a;b"), QStringLiteral("Pastel 2")};
  texts->answers = {IDYES, IDNO};
  w->runCommand(32783);
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("Pastel"), QStringLiteral("Pastel")}));
  EXPECT_EQ(w->setName(), QStringLiteral("Pastel 2"));
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{19}) << "Other is not asked for";
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_name")),
            QStringLiteral("Other\nPastel\nPastel 2\nShown"));
  // Cancel ends at once.
  texts->answers = {IDYES, IDCANCEL};
  w->runCommand(32783);
  EXPECT_EQ(count("colorsets"), QStringLiteral("4"));
}

TEST_F(BookCommandsTest, XmlExportAndImport) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Empty"), 0), S_OK);
  book(QStringLiteral("Pastel"), 3);
  CColorViewDialog* w = open(QStringLiteral("Empty"));
  ASSERT_TRUE(w);
  files = path(QStringLiteral("empty.xml"));
  texts->answers = {IDNO};
  w->runCommand(32810);
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{19}) << "asked for an empty book too";
  EXPECT_FALSE(QFile::exists(files));
  chosenBook = QStringLiteral("Pastel");
  w->runCommand(32782);
  files = path(QStringLiteral("pastel.xml"));
  texts->answers = {IDYES};
  w->runCommand(32810);
  ASSERT_TRUE(QFile::exists(files));
  // The book exists: Cancel leaves the file, No takes another name (a colon is allowed here).
  texts->answers = {IDCANCEL};
  w->runCommand(32783);
  EXPECT_EQ(count("colorsets"), QStringLiteral("2"));
  names = {QString(), QStringLiteral("Pastel: copy")};
  texts->answers = {IDNO};
  w->runCommand(32783);
  EXPECT_EQ(namesOf(QStringLiteral("Pastel: copy")).size(), 3);
  // Yes replaces the book (the window keeps showing its name).
  texts->answers = {IDYES};
  w->runCommand(32783);
  EXPECT_EQ(count("colorsets"), QStringLiteral("3"));
  // A file that is no colour-book file: the warning box (text 436 names the file).
  writeText(QStringLiteral("bad.xml"), "not xml");
  files = path(QStringLiteral("bad.xml"));
  texts->messages.clear();
  w->runCommand(32783);
  ASSERT_EQ(texts->messages.size(), 1u);
  EXPECT_EQ(texts->messages[0].kind, QStringLiteral("custom"));
  EXPECT_EQ(texts->messages[0].buttons, 0x30u);
}

}  // namespace
}  // namespace veyra::swatchery::test
