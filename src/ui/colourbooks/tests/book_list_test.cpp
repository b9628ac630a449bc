// The colour-book list on a real database: the name field's prefix rule and the buttons, New
// and Duplicate under the name rule, the in-place rename with its question, information 21
// once, the shown and stored names, and imports with their conflicts.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "swatchery_fixture.h"
#include "testsupport/recording_text_manager.h"
#include "ui/colourbooks/book_operation_dialog.h"
#include "ui/colourbooks/colourbook_names.h"

namespace veyra::swatchery::test {
namespace {

using veyra::test::RecordingTextManager;

// Swaps the program's text manager for a recorder, so that message boxes are answered from a list
// and can be checked afterwards by kind and number. Name prompts are answered from names in the
// same way, so no test waits for a user.
class BookListTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp doesn't leave this function by itself. Returning here leaves
    // realTexts null, which TearDown uses to see that nothing was swapped.
    if (IsSkipped()) return;
    // The real manager is fetched before the recorder replaces it; afterwards there would be no
    // pointer left to put back. The recorder is in place before makeManager, so whatever asks for
    // the text manager from then on gets the recorder.
    DllGetLexivar(realTexts.ReleaseAndGetAddressOf(), false);
    texts = makeComObject<RecordingTextManager>();
    DllSetLexivar(texts.Get());
    makeManager();
  }
  void TearDown() override {
    // The dialog goes first, while the manager it was built on and the recorder still exist.
    // Deleting null is harmless for tests that never called list().
    delete dialog;
    dialog = nullptr;
    if (realTexts) DllSetLexivar(realTexts.Get());
    BooksTest::TearDown();
  }
  // Creates the dialog on the first call and returns the same one later, so state such as the note
  // shown once lasts for the whole test.
  CColorBookOperationDialog* list() {
    if (!dialog) {
      dialog = new CColorBookOperationDialog(manager.Get(), nullptr);
      dialog->setNamePrompt([this](const QString& initial) -> std::optional<QString> {
        // The proposed name is recorded before the answer is looked up, so prompted also counts
        // the prompts that end without a name. When names has run out the prompt returns nullopt,
        // as a cancelled one does, and a loop that asks again comes to an end.
        prompted << initial;
        if (names.empty()) return std::nullopt;
        QString n = names.front();
        names.erase(names.begin());
        return n;
      });
    }
    return dialog;
  }
  // Texts as shown, in row order. It reads dialog directly, so list() must have been called
  // before; the same holds for buttons().
  QStringList items() {
    QStringList out;
    for (int i = 0; i < dialog->list()->count(); ++i) out << dialog->list()->item(i)->text();
    return out;
  }
  // New, Open, Delete, Duplicate, Export enabled.
  std::vector<bool> buttons() {
    std::vector<bool> out;
    // The order of these ids fixes the order of the expected vectors: {true, false, false, false,
    // false} means that New alone is enabled.
    for (const int id : {209, 210, 211, 213, 215}) out.push_back(dialog->button(id)->isEnabled());
    return out;
  }

  ComPtr<ITextManager> realTexts;
  ComPtr<RecordingTextManager> texts;
  CColorBookOperationDialog* dialog = nullptr;
  // Answers for the name prompt, used from the front, one for each prompt.
  std::vector<QString> names;
  QStringList prompted;
};

// Works on plain functions, so it needs neither the fixture nor a database.
TEST(BookNames, ShownStoredAndTheNameRule) {
  EXPECT_EQ(toShownColorBookName(QStringLiteral("PANTONE TC")),
            QStringLiteral("PANTONE TEXTILE Color System(R) - cotton"));
  // The opposite direction, with another book: the long shown name goes back to the short stored
  // one.
  EXPECT_EQ(toStoredColorBookName(QStringLiteral("PANTONE for fashion and home(R) - paper")),
            QStringLiteral("PANTONE FH TPX"));
  EXPECT_EQ(toShownColorBookName(QStringLiteral("pantone tc")), QStringLiteral("pantone tc")) << "case counts";
  // The last name has letters outside ASCII, hence fromUtf8 here; the refused names below are
  // plain ASCII, for which fromLatin1 is enough.
  for (const char* ok : {"Mine", "A_b-c+d/e#f.g,h", "Two words", "Ünïcode 7"})
    EXPECT_TRUE(isValidColorBookName(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"",   "a:b", "50%", "a\\b", "it's", "x\"", "q?", "[a]", "a~",  "a`", "a!",
                          "a@", "a$",  "a^",  "a&",   "a*",   "(a)", "a=", "{a}", "a|b", "a;", "<a>"})
    EXPECT_FALSE(isValidColorBookName(QString::fromLatin1(bad))) << bad;
}

TEST_F(BookListTest, NoteOnceAndThePrefixRule) {
  auto* d = list();
  d->refreshList();
  // The list is still empty at this point. The same check at the end of the test still finds a
  // single 21 after another refresh and an opened book.
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{21}) << "once per dialog life";
  book(QStringLiteral("Pastel"), 1);
  book(QStringLiteral("PANTONE TC"), 1);
  d->refreshList();
  // Pastel comes first because the rows stand in the order the books were added; sorted by name,
  // PANTONE would come before it with or without regard to case.
  EXPECT_EQ(items(),
            (QStringList{QStringLiteral("Pastel"), QStringLiteral("PANTONE TEXTILE Color System(R) - cotton")}));
  // The prefix is matched without regard to case: "pas" selects Pastel. A selection by prefix
  // alone doesn't enable Open, Delete, Duplicate or Export.
  d->nameField()->setText(QStringLiteral("pas"));
  EXPECT_TRUE(d->list()->item(0)->isSelected());
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false})) << "a prefix keeps New";
  // With the full name in the same case the buttons turn round: New is off because the book
  // exists, and the other four can act on it.
  d->nameField()->setText(QStringLiteral("Pastel"));
  EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, true, true}));
  d->nameField()->setText(QStringLiteral("pastel"));
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false})) << "the exact name counts case";
  d->nameField()->setText(QStringLiteral("Zzz"));
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false}));
  // An empty field turns New off too, unlike a name that matches nothing.
  d->nameField()->clear();
  EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false}));
  // Selecting the long name shows the stored one; Open opens the stored book.
  d->list()->item(1)->setSelected(true);
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("PANTONE TC"));
  d->openBooks();
  ComPtr<IColorView> v;
  // Asks by the stored name, so the view is found only if openBooks used that and not the long
  // text in the list.
  manager->IsColorSetOpen(ColorSetType_Book, QStringLiteral("PANTONE TC"), v.ReleaseAndGetAddressOf());
  EXPECT_TRUE(v);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{21});
}

TEST_F(BookListTest, NewAndDuplicateFollowTheNameRule) {
  auto* d = list();
  d->nameField()->setText(QStringLiteral("a:b"));
  d->newBook();
  EXPECT_EQ(texts->messages.back().kind, QStringLiteral("custom")) << "the name-rule box";
  EXPECT_EQ(texts->messages.back().buttons, 16u);
  // The refused name never reached the database.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0"));
  d->nameField()->setText(QStringLiteral("Mine"));
  d->newBook();
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets")), QStringLiteral("Mine"));
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("Mine"));
  EXPECT_TRUE(d->list()->item(0)->isSelected()) << "the new book selected";
  // Duplicate: a bad name, then a good one, question 19 answered Yes.
  names = {QStringLiteral("bad?"), QStringLiteral("Copy")};
  // One answer is enough for two prompts: the name is asked for twice, but question 19 is put
  // once.
  texts->answers = {IDYES};
  d->duplicateBook();
  // After the refused "bad?" the prompt proposes the source book's name again, not the text that
  // was refused.
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("Mine"), QStringLiteral("Mine")}));
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{19});
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_name")),
            QStringLiteral("Copy\nMine"));
}

TEST_F(BookListTest, InPlaceRenameAsksAndRefusesOnlyEmptiness) {
  book(QStringLiteral("Pastel"), 2);
  auto* d = list();
  d->refreshList();
  // A window is opened on the book first, so that the rename can be followed into its title
  // further down.
  ASSERT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("Pastel")), S_OK);
  QListWidgetItem* item = d->list()->item(0);
  d->itemClicked(item);
  d->itemClicked(item);  // the second click starts the editor
  // The editor writes the new text; No restores the old name.
  texts->answers = {IDNO};
  // Setting the item's text stands in for the editor's commit, since QListWidget reports both as a
  // change of the item.
  item->setText(QStringLiteral("Pastel: 2"));
  EXPECT_EQ(d->list()->item(0)->text(), QStringLiteral("Pastel"));
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets")), QStringLiteral("Pastel"));
  // Yes: a name with a colon is taken (only emptiness is refused here), the window follows.
  d->itemClicked(d->list()->item(0));
  d->itemClicked(d->list()->item(0));
  texts->answers = {IDYES};
  // The item is fetched from the list again instead of using the earlier pointer, because
  // refilling a QListWidget deletes its old items.
  d->list()->item(0)->setText(QStringLiteral("Pastel: 2"));
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets")), QStringLiteral("Pastel: 2"));
  ComPtr<IColorView> v;
  manager->IsColorSetOpen(ColorSetType_Book, QStringLiteral("Pastel: 2"), v.ReleaseAndGetAddressOf());
  ASSERT_TRUE(v);
  EXPECT_TRUE(windowOf(v.Get())->windowTitle().startsWith(QStringLiteral("Colour book - Pastel: 2  ")));
  // Yes with an empty name: warning 18 and the old name back.
  d->itemClicked(d->list()->item(0));
  d->itemClicked(d->list()->item(0));
  texts->answers = {IDYES};
  d->list()->item(0)->setText(QString());
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{18});
  EXPECT_EQ(d->list()->item(0)->text(), QStringLiteral("Pastel: 2"));
  // One question for each of the three renames: No, Yes, and Yes with the empty name. The empty
  // name is thus refused after the question, not before it. Question 18 and warning 18 are told
  // apart by their kind.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), (std::vector<int>{18, 18, 18}));
}

TEST_F(BookListTest, DeleteAsksAndClosesTheWindow) {
  book(QStringLiteral("Gone"), 1);
  auto* d = list();
  d->refreshList();
  ASSERT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("Gone")), S_OK);
  d->list()->item(0)->setSelected(true);
  texts->answers = {IDNO};
  d->deleteBooks();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("1"));
  texts->answers = {IDYES};
  d->deleteBooks();
  // The views are counted after settle(), while the row's removal could be checked at once.
  settle();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0"));
  EXPECT_TRUE(mgr()->views().empty());
  // Indexed from the back, so messages recorded earlier in the test don't shift it; it needs at
  // least two recorded messages.
  EXPECT_EQ(texts->messages[texts->messages.size() - 2].buttons, 0x104u);
}

TEST_F(BookListTest, TextImportConflictYesReplacesNoRenames) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Pastel.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1\tRose\t70.0\t30.0\t10.0\n2\tSky\t80.0\t-10.0\t-25.0\n");
  // Closing writes the buffered lines out before the import opens the same path.
  f.close();
  auto* d = list();
  // The lambda refers to the local path, while the dialog lives on until TearDown. The chooser may
  // therefore run only inside this test body.
  d->setFileChooser([&](bool) { return path; });
  texts->answers = {IDYES};
  d->importBooks();
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets")), QStringLiteral("Pastel"));
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("Pastel"));
  // Again: the book exists. Yes replaces it and goes on.
  texts->answers = {IDYES, IDYES};
  d->importBooks();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("1"));
  // Two colours, not four: the second import replaced the book's colours and didn't add to them.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colors")), QStringLiteral("2"));
  // No: another name, asked until it is not empty.
  names = {QString(), QStringLiteral("Pastel 2")};
  texts->answers = {IDYES, IDNO};
  d->importBooks();
  // The empty answer brings the same proposal again, so Pastel is recorded twice for one conflict.
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("Pastel"), QStringLiteral("Pastel")}));
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_name")),
            QStringLiteral("Pastel\nPastel 2"));
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("Pastel 2"));
  // No to question 19 ends before anything is read.
  texts->answers = {IDNO};
  d->importBooks();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("2"));
}

// A list filled again (after a delete, an import, another window's change) selects nothing:
// Open, Delete, Duplicate and Export are greyed, and a Delete without a book asks nothing.
TEST_F(BookListTest, AfterARefillNothingIsSelectedAndDeleteIsGreyed) {
  book(QStringLiteral("Pastel"), 1);
  book(QStringLiteral("Sky"), 1);
  auto* d = list();
  d->refreshList();
  // Selecting the row is enough to enable the buttons; no name is typed here.
  d->list()->item(0)->setSelected(true);
  ASSERT_EQ(buttons(), (std::vector<bool>{false, true, true, true, true}));
  texts->answers = {IDYES};
  d->deleteBooks();
  EXPECT_EQ(items(), QStringList{QStringLiteral("Sky")});
  EXPECT_TRUE(d->list()->selectedItems().isEmpty());
  // New is off as well, the same state that an empty name field gives.
  EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false}));
  // Drops the question of the first delete, so that the check below sees the second call alone.
  texts->messages.clear();
  d->deleteBooks();
  EXPECT_TRUE(texts->messages.empty()) << "no question about the selected colour books when there is none";
  EXPECT_EQ(items(), QStringList{QStringLiteral("Sky")});
}

// Importing under another name that is taken too (error 4843): the name asked for next is a
// free one, not the taken name again.
TEST_F(BookListTest, AnImportUnderATakenNameProposesAFreeOneNext) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Pastel.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1\tRose\t70.0\t30.0\t10.0\n");
  f.close();
  // Pastel makes the file conflict; Mine and Mine 2 take the first names that a search for a free
  // one could give.
  book(QStringLiteral("Pastel"), 1);
  book(QStringLiteral("Mine"), 1);
  book(QStringLiteral("Mine 2"), 1);
  auto* d = list();
  d->setFileChooser([&](bool) { return path; });
  names = {QStringLiteral("Mine"), QStringLiteral("Mine 3")};
  texts->answers = {IDYES, IDNO};
  d->importBooks();
  // The first proposal is the file's book name. After Mine is refused the next one is built from
  // Mine, and because Mine 2 exists too it becomes Mine 3.
  EXPECT_EQ(prompted, (QStringList{QStringLiteral("Pastel"), QStringLiteral("Mine 3")}));
  EXPECT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{4843});
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets WHERE colorset_name = 'Mine 3'")), QStringLiteral("1"));
}

}  // namespace
}  // namespace veyra::swatchery::test
