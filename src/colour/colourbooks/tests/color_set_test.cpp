// The set-level operations of the colour-set database, on both engines.
#include "colour_set_fixture.h"

using namespace veyra::colourbooks::test;

namespace {

using Events = std::vector<_EObserverEvent>;

// Books and cards share one table, told apart by colorset_type (0 for a book, 1 for a card), and a
// name is taken only within its own type. So the card RedX1 goes in beside the book RedX1, while a
// second one of either type is refused.
TEST_F(ColorSetTest, BooksAndCardsAreMadeOnceByExactName) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("RedX1"), 0), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_NewColorSetCreated});
  // Stored names are no patterns: '_' and '%' stand for themselves.
  EXPECT_EQ(set->AddColorBook(QStringLiteral("Red_1"), 0), S_OK);
  EXPECT_EQ(set->AddColorBook(QStringLiteral("%"), 0), S_OK);
  // Drops the events of the two adds above, so that the empty list checked below speaks for the
  // refused add alone.
  takeEvents();
  // The name decides, not the properties: 5 instead of 0 makes no second book. 4843 reports a
  // taken book name, 4844 a taken card name.
  EXPECT_EQ(failure(set->AddColorBook(QStringLiteral("RedX1"), 5)), 4843);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(set->AddColorCard(QStringLiteral("RedX1"), 0), S_OK);
  EXPECT_EQ(failure(set->AddColorCard(QStringLiteral("RedX1"), 0)), 4844);
  // An apostrophe is a character like any other.
  EXPECT_EQ(set->AddColorBook(QStringLiteral("O'Neil"), 6), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name, colorset_type, colorset_properties FROM colorsets ORDER BY "
                             "colorset_id")),
            QStringLiteral("RedX1|0|0\nRed_1|0|0\n%|0|0\nRedX1|1|0\nO'Neil|0|6"));
  // Starts at 9, which is neither answer, so the 1 below shows that the call wrote it.
  char exists = 9;
  ASSERT_EQ(set->ExistColorBook(QStringLiteral("O'Neil"), &exists), S_OK);
  EXPECT_EQ(exists, 1);
  // As a pattern this would match RedX1 and Red_1 and answer 1.
  ASSERT_EQ(set->ExistColorBook(QStringLiteral("Red%"), &exists), S_OK);
  EXPECT_EQ(exists, 0);
}

// 50 characters fit and 51 give error 3. SQLite does not enforce a declared column length, so the
// refusal cannot be left to the engine.
TEST_F(ColorSetTest, NamesLongerThanTheColumnsAreRefusedOnBothEngines) {
  const QString fifty(50, u'n');
  EXPECT_EQ(set->AddColorBook(fifty, 0), S_OK);
  EXPECT_EQ(failure(set->AddColorBook(fifty + u'n', 0)), 3);
  EXPECT_EQ(failure(set->AddColorCard(fifty + u'n', 0)), 3);
  // A rename has to check the new name's length just as an add does; the old name is valid here.
  EXPECT_EQ(failure(set->RenameColorBook(fifty, fifty + u'n')), 3);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("1"));
}

// The lookup goes by name whatever the type, so a 1 does not prove that there is a book to rename
// or delete.
TEST_F(ColorSetTest, ExistColorBookCountsCardsToo) {
  ASSERT_EQ(set->AddColorCard(QStringLiteral("Only a card"), 0), S_OK);
  char exists = 0;
  ASSERT_EQ(set->ExistColorBook(QStringLiteral("Only a card"), &exists), S_OK);
  EXPECT_EQ(exists, 1);
}

TEST_F(ColorSetTest, TheListLeavesOutTheClipboardAndMatchesPatterns) {
  for (const char* name : {"Clipboard", "Card A", "Card B"})
    ASSERT_EQ(set->AddColorCard(QString::fromLatin1(name), 0), S_OK);
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Book A"), 1), S_OK);
  int n = -1;
  QList<_structColorSet> sets;
  ASSERT_EQ(set->GetColorSetList(QStringLiteral("%"), ColorSetType_Card, &n, &sets), S_OK);
  // All three cards match %, yet Clipboard is missing from the count as well as from the list.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(sets[0].bstrColorSetName, QStringLiteral("Card A"));
  EXPECT_EQ(sets[1].bstrColorSetName, QStringLiteral("Card B"));
  EXPECT_EQ(sets[1].eType, ColorSetType_Card);
  // Patterns fold ASCII case on both engines.
  ASSERT_EQ(set->GetColorSetList(QStringLiteral("book%"), ColorSetType_Book, &n, &sets), S_OK);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(sets[0].lngProperties, 1);
  ASSERT_EQ(set->GetColorSetList(ColorSetNamePattern(QStringLiteral("Card_")), ColorSetType_Card, &n, &sets), S_OK);
  EXPECT_EQ(n, 0);
}

// Read-only is the lowest bit of colorset_properties and is set and cleared on its own: 6 becomes
// 7 and goes back to 6. Storing the flag over the whole value would lose the other bits.
TEST_F(ColorSetTest, ReadOnlyKeepsTheOtherBitsAndRowsColsDefaultToNothing) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("B"), 6), S_OK);
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("B"), ColorSetType_Book, 1), S_OK);
  char readOnly = 0;
  ASSERT_EQ(set->IsReadOnly(QStringLiteral("B"), ColorSetType_Book, &readOnly), S_OK);
  EXPECT_EQ(readOnly, 1);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_properties FROM colorsets")), QStringLiteral("7"));
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("B"), ColorSetType_Book, 0), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_properties FROM colorsets")), QStringLiteral("6"));
  // A missing set gives success and 0, so the answer does not tell a writable set from one that is
  // not there. The variable still holds 1 from above, so the 0 must come from this call.
  ASSERT_EQ(set->IsReadOnly(QStringLiteral("Missing"), ColorSetType_Book, &readOnly), S_OK);
  EXPECT_EQ(readOnly, 0);
  // The 9s show that a missing set has both values written as 0, not left untouched.
  int rows = 9, cols = 9;
  ASSERT_EQ(set->GetRowsCols(QStringLiteral("Missing"), ColorSetType_Book, &rows, &cols), S_OK);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(cols, 0);
  ASSERT_EQ(set->SetRowsCols(QStringLiteral("B"), ColorSetType_Book, 7, 3), S_OK);
  ASSERT_EQ(set->GetRowsCols(QStringLiteral("B"), ColorSetType_Book, &rows, &cols), S_OK);
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(cols, 3);
}

TEST_F(ColorSetTest, RenamingOntoAnotherBookIsRefused) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("A"), 0), S_OK);
  ASSERT_EQ(set->AddColorBook(QStringLiteral("B"), 0), S_OK);
  ASSERT_EQ(set->AddColorCard(QStringLiteral("C"), 0), S_OK);
  // The three adds sent events of their own, which would hide whether the refused rename sent one.
  takeEvents();
  EXPECT_EQ(failure(set->RenameColorBook(QStringLiteral("A"), QStringLiteral("B"))), 4843);
  EXPECT_TRUE(takeEvents().empty());
  // A card of the new name is no clash.
  EXPECT_EQ(set->RenameColorBook(QStringLiteral("A"), QStringLiteral("C")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetRenamed});
  // The renamed book keeps its row and so comes first by id; the last C is the card.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_id")), QStringLiteral("C\nB\nC"));
}

// Deleting a book takes its colours and positions (the tables cascade) and frees the card
// slots that stood for them, in one write; a pattern character in the name is no pattern.
TEST_F(ColorSetTest, DeletingABookFreesTheSlotsThatStoodForItsColours) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("50%"), 0), S_OK);
  // Taken as a LIKE pattern, the name 50% would match this book too and delete both.
  ASSERT_EQ(set->AddColorBook(QStringLiteral("50 grey"), 0), S_OK);
  ASSERT_EQ(set->AddColorCard(QStringLiteral("Card"), 0), S_OK);
  const long red = add(QStringLiteral("50%"), QStringLiteral("Red"));
  const long grey = add(QStringLiteral("50 grey"), QStringLiteral("Grey"));
  // A slot stands for a book colour through its reference, the colour's id, and carries the name
  // as book, colon, colour.
  add(QStringLiteral("Card"), QStringLiteral("50%:Red"), 10, 20, 30, ColorSetType_Card, red);
  add(QStringLiteral("Card"), QStringLiteral("50 grey:Grey"), 10, 20, 30, ColorSetType_Card, grey);
  takeEvents();
  ASSERT_EQ(set->DeleteColorBook(QStringLiteral("50%")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetDeleted});
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_id")),
            QStringLiteral("50 grey\nCard"));
  // A freed slot keeps its row, with an empty name and reference 0; the slot of the other book is
  // untouched.
  EXPECT_EQ(q(QStringLiteral("SELECT c.color_name, c.color_ref FROM colors c JOIN colorsets s ON c.color_set = "
                             "s.colorset_id WHERE s.colorset_type = 1 ORDER BY c.color_id")),
            QStringLiteral("|0\n50 grey:Grey|%1").arg(grey));
  // Four colours were added, each with a position. Only Red's went with its book, so 4 - 1 = 3 are
  // left and the freed slot still has its place on the card.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsequences")), QStringLiteral("3"));
  if (!onServer()) {
    EXPECT_EQ(q(QStringLiteral("PRAGMA foreign_key_check")), QString());
  }
}

TEST_F(ColorSetTest, ADuplicateIsWritableWithTheSourcesOrderAndReferences) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Src"), 0), S_OK);
  ASSERT_EQ(set->SetRowsCols(QStringLiteral("Src"), ColorSetType_Book, 4, 6), S_OK);
  long id = 0;
  for (const char* name : {"C", "A", "B"})
    ASSERT_EQ(set->AddColor(QStringLiteral("Src"), ColorSetType_Book, QString::fromLatin1(name), 1, 2, 3, 8, 77, &id),
              S_OK);
  // Deleting A and adding it again leaves C at 1, B at 3 and A at 4. The source thus has a gap and
  // an order that is not alphabetical, which the copy is checked against below.
  ASSERT_EQ(set->DeleteColors(QStringLiteral("Src"), ColorSetType_Book, QStringLiteral("A")), S_OK);
  ASSERT_EQ(set->AddColor(QStringLiteral("Src"), ColorSetType_Book, QStringLiteral("A"), 1, 2, 3, 8, 77, &id), S_OK);
  // This has to come after the colours are in, since a read-only set refuses changes.
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("Src"), ColorSetType_Book, 1), S_OK);
  takeEvents();
  ASSERT_EQ(set->DuplicateColorBook(QStringLiteral("Src"), QStringLiteral("Copy")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetDuplicated});
  // The copy takes the 4 rows and 6 columns but not the read-only bit, so its properties are 0 and
  // it can be edited.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_properties, colorset_rows, colorset_cols FROM colorsets WHERE "
                             "colorset_name = 'Copy'")),
            QStringLiteral("0|4|6"));
  // The order is the source's, but the positions are numbered afresh: 1, 3, 4 become 1, 2, 3.
  // Reference 77 and properties 8 are carried over as they are.
  EXPECT_EQ(q(QStringLiteral("SELECT c.color_name, c.color_ref, c.color_properties, q.colorsequence_pos FROM colors c "
                             "JOIN colorsequences q ON q.colorsequence_color = c.color_id JOIN colorsets s ON "
                             "s.colorset_id = c.color_set WHERE s.colorset_name = 'Copy' ORDER BY 4")),
            QStringLiteral("C|77|8|1\nB|77|8|2\nA|77|8|3"));
  EXPECT_EQ(failure(set->DuplicateColorBook(QStringLiteral("Src"), QStringLiteral("Copy"))), 4843);
  EXPECT_TRUE(takeEvents().empty());
}

}  // namespace
