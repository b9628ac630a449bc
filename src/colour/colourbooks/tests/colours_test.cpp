// The colour-level operations of the colour-set database, on both engines.
#include <QProcess>
#include <functional>

#include "colour_set_fixture.h"
#include "platform/memory.h"
#include "testsupport/child_process.h"

using namespace veyra::colourbooks::test;

namespace {

using Events = std::vector<_EObserverEvent>;

// Starts each test with one empty book and one empty card, both writable, and with no events
// pending.
class ColoursTest : public ColorSetTest {
 protected:
  void SetUp() override {
    ColorSetTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns from that function only, so control
    // comes back here. Without this check the lines below would call through a null set when no
    // database is available.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(set->AddColorBook(QStringLiteral("Book"), 0), S_OK);
    ASSERT_EQ(set->AddColorCard(QStringLiteral("Card"), 0), S_OK);
    takeEvents();
  }
  // Gives one name|position line for each colour, in position order. The name is pasted into the
  // SQL, so it must hold no apostrophe, and a book and a card of the same name would be listed
  // together.
  QString positions(const QString& setName) {
    return q(QStringLiteral("SELECT c.color_name, q.colorsequence_pos FROM colors c JOIN colorsequences q ON "
                            "q.colorsequence_color = c.color_id JOIN colorsets s ON s.colorset_id = c.color_set "
                            "WHERE s.colorset_name = '%1' ORDER BY 2")
                 .arg(setName));
  }
};

// A, B and C get 1, 2 and 3. With B deleted, D gets the highest position plus one, 3 + 1 = 4;
// counting the rows instead would give 2 + 1 = 3, where C already is.
TEST_F(ColoursTest, AppendsTakeTheHighestPositionPlusOneAndInsertsShift) {
  for (const char* name : {"A", "B", "C"}) add(QStringLiteral("Book"), QString::fromLatin1(name));
  ASSERT_EQ(set->DeleteColors(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("B")), S_OK);
  add(QStringLiteral("Book"), QStringLiteral("D"));
  EXPECT_EQ(positions(QStringLiteral("Book")), QStringLiteral("A|1\nC|3\nD|4"));
  long id = 0;
  // First takes A's position 1, and the colours from there on move up by one: A to 2, C to 4, D to
  // 5. The gap B left moves along and is not closed.
  ASSERT_EQ(set->InsertColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("A"), QStringLiteral("First"), 1,
                             2, 3, 0, 0, &id),
            S_OK);
  // Before a name the set does not hold: appended.
  ASSERT_EQ(set->InsertColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Nobody"),
                             QStringLiteral("Last"), 1, 2, 3, 0, 0, &id),
            S_OK);
  EXPECT_EQ(positions(QStringLiteral("Book")), QStringLiteral("First|1\nA|2\nC|4\nD|5\nLast|6"));
  EXPECT_EQ(namesOf(colours(QStringLiteral("Book"))), (QStringList{"First", "A", "C", "D", "Last"}));
  // Adding and inserting send no event, so the delete's is the only one in the list.
  EXPECT_TRUE(takeEvents() == Events{ObserverEvent_ColorSetChanged});  // the one delete
}

TEST_F(ColoursTest, RefusalsLeaveTheDatabaseAsItWas) {
  add(QStringLiteral("Book"), QStringLiteral("Red"));
  const long blue = add(QStringLiteral("Book"), QStringLiteral("Blue"));
  long id = 0;
  const QString fifty(50, u'c');
  // The calls are lambdas so that each one runs inside the loop, between its own two snapshots of
  // the table, and not while the list is being built. Error 4841 stands for a name taken in the
  // book, 4846 for a set or colour not found, 3 for a name that is too long.
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
    int error;
  } cases[] = {
      {"a second Red in a book",
       [&] {
         return set->AddColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Red"), 0, 0, 0, 0, 0, &id);
       },
       4841},
      {"a missing set",
       [&] {
         return set->AddColor(QStringLiteral("Nowhere"), ColorSetType_Book, QStringLiteral("X"), 0, 0, 0, 0, 0, &id);
       },
       4846},
      {"a book looked for as a card",
       [&] {
         // A set is found by name and type together, so the book's name does not help when a card
         // is asked for.
         return set->AddColor(QStringLiteral("Book"), ColorSetType_Card, QStringLiteral("X"), 0, 0, 0, 0, 0, &id);
       },
       4846},
      {"a name over the column",
       [&] { return set->AddColor(QStringLiteral("Book"), ColorSetType_Book, fifty + u'c', 0, 0, 0, 0, 0, &id); }, 3},
      {"insert of a second Red",
       [&] {
         return set->InsertColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Red"),
                                 QStringLiteral("Red"), 0, 0, 0, 0, 0, &id);
       },
       4841},
      {"rename onto Red",
       [&] {
         return set->UpdateColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Blue"),
                                 QStringLiteral("Red"), 0, 0, 0, 0, 0);
       },
       4841},
      {"update of a missing colour",
       [&] {
         return set->UpdateColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Green"),
                                 QStringLiteral("Green"), 0, 0, 0, 0, 0);
       },
       4846},
      {"update by id keeping the name",
       [&] { return set->UpdateColorByID(blue, QStringLiteral("Blue"), 0, 0, 0, 0, 0); }, 4841},
      {"freeing on a missing card", [&] { return set->FreeColor(QStringLiteral("No card"), QStringLiteral("%")); },
       4846},
      {"a slot naming a book colour that is not there",
       [&] {
         // The reference passed is 0, so the slot's name is looked up as book and colour. Book
         // exists but holds no Green, and the slot is refused instead of being stored without a
         // reference.
         return set->InsertColor(QStringLiteral("Card"), ColorSetType_Card, QString(), QStringLiteral("Book:Green"), 0,
                                 0, 0, 0, 0, &id);
       },
       4846},
  };
  for (const Case& c : cases) {
    // Ordering by id keeps the text comparable; without it the engine may return the same rows in
    // another order.
    const QString before = q(QStringLiteral("SELECT * FROM colors ORDER BY color_id"));
    EXPECT_EQ(failure(c.call()), c.error) << c.what;
    EXPECT_EQ(q(QStringLiteral("SELECT * FROM colors ORDER BY color_id")), before) << c.what;
  }
  // The same name on a card is no clash, and "Red_" names no colour "Red".
  add(QStringLiteral("Card"), QStringLiteral("Red"), 1, 1, 1, ColorSetType_Card);
  // A card may hold one name twice, unlike a book, so the second Red goes in as well.
  add(QStringLiteral("Card"), QStringLiteral("Red"), 1, 1, 1, ColorSetType_Card);
  // Taken as a pattern, Re_ would match Red and this add would fail with 4841.
  add(QStringLiteral("Book"), QStringLiteral("Re_"));
  // Neither the refused calls nor the successful adds have told the observer anything.
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ColoursTest, AReadOnlySetRefusesChangesButCardSlotsAreStillFreed) {
  const long red = add(QStringLiteral("Book"), QStringLiteral("Red"));
  // The slot has to be filled before the card is made read-only below, since an add would then be
  // refused.
  const long slot = add(QStringLiteral("Card"), QStringLiteral("Book:Red"), 10, 20, 30, ColorSetType_Card, red);
  // Here the set name is a pattern: % reaches the book without naming it, as the refusals below
  // show.
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("%"), ColorSetType_Book, 1), S_OK);
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("Card"), ColorSetType_Card, 1), S_OK);
  const QString before = q(QStringLiteral("SELECT * FROM colors ORDER BY color_id"));
  long id = 0;
  EXPECT_EQ(failure(set->AddColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("X"), 0, 0, 0, 0, 0, &id)),
            4845);
  EXPECT_EQ(failure(set->DeleteColors(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("%"))), 4845);
  EXPECT_EQ(failure(set->UpdateColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Red"),
                                     QStringLiteral("R"), 0, 0, 0, 0, 0)),
            4845);
  // The calls by id are given no set, so they have to find the one the colour belongs to and check
  // its read-only bit.
  EXPECT_EQ(failure(set->DeleteColorByID(red)), 4845);
  EXPECT_EQ(failure(set->UpdateColorByID(red, QStringLiteral("R"), 0, 0, 0, 0, 0)), 4845);
  EXPECT_EQ(q(QStringLiteral("SELECT * FROM colors ORDER BY color_id")), before);
  EXPECT_TRUE(takeEvents().empty());
  // Freeing is let through although the card is read-only.
  ASSERT_EQ(set->FreeColor(QStringLiteral("Card"), QStringLiteral("Book:Red")), S_OK);
  // Name and reference are cleared while the colour values stay: x is still 10, read as 1000.
  // Comparing whole hundredths avoids differences in how each engine prints a fraction.
  EXPECT_EQ(q(QStringLiteral("SELECT color_name, color_ref, color_properties, "
                             "CAST(ROUND(color_x * 100) AS INTEGER) FROM colors WHERE color_id = %1")
                  .arg(slot)),
            QStringLiteral("|0|0|1000"));
}

// A book colour's new name and values reach the card slots that stand for it; deleting it
// frees them.
TEST_F(ColoursTest, CardSlotsFollowTheirBookColour) {
  const long red = add(QStringLiteral("Book"), QStringLiteral("A"));
  long slot = 0;
  // The slot's reference comes from its book-colon-colour name.
  ASSERT_EQ(set->InsertColor(QStringLiteral("Card"), ColorSetType_Card, QString(), QStringLiteral("Book:A"), 1, 2, 3, 0,
                             0, &slot),
            S_OK);
  // The slot was inserted with 1, 2, 3 and takes over the book colour's values with its name. x is
  // 12.3456, so both rows read 1234.56 rounded to 1235.
  ASSERT_EQ(set->UpdateColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("A"), QStringLiteral("B"),
                             12.3456, 20, 30, 4, 0),
            S_OK);
  // The change to the colour and to its slot is reported as one event.
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetChanged});
  EXPECT_EQ(q(QStringLiteral("SELECT color_name, color_ref, CAST(ROUND(color_x * 100) AS INTEGER), "
                             "color_properties FROM colors ORDER BY color_id")),
            QStringLiteral("B|0|1235|4\nBook:B|%1|1235|4").arg(red));
  // The slot's name has to fit too.
  const QString long48(48, u'x');
  // The 48 characters fit the book's own column, but the slot's name would become Book: plus 48,
  // that is 53 characters against a limit of 50. The whole update is refused.
  EXPECT_EQ(failure(set->UpdateColorByID(red, long48, 0, 0, 0, 0, 0)), 3);
  ASSERT_EQ(set->UpdateColorByID(red, QStringLiteral("C"), 1, 1, 1, 0, 0), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT color_name FROM colors WHERE color_id = %1").arg(slot)), QStringLiteral("Book:C"));
  takeEvents();
  ASSERT_EQ(set->DeleteColorByID(red), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetChanged});
  // The book colour's row is gone, and the one row left is the freed slot.
  EXPECT_EQ(q(QStringLiteral("SELECT color_name, color_ref FROM colors")), QStringLiteral("|0"));
  // An id that names no colour changes nothing and tells no one.
  EXPECT_EQ(set->DeleteColorByID(red), S_OK);
  EXPECT_TRUE(takeEvents().empty());
  const long again = add(QStringLiteral("Book"), QStringLiteral("D"));
  add(QStringLiteral("Card"), QStringLiteral("Book:D"), 1, 1, 1, ColorSetType_Card, again);
  // Deleting by pattern has to free the slots just as deleting by id does. Two rows stay behind:
  // the slot freed earlier and the one just added.
  ASSERT_EQ(set->DeleteColors(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("%")), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT c.color_name, c.color_ref FROM colors c ORDER BY c.color_id")),
            QStringLiteral("|0\n|0"));
}

// A database another tool filled: gaps in the positions, free slots, linked slots, a set of
// each kind with one name.
TEST_F(ColoursTest, ListsInAllFourOrders) {
  // Written by plain SQL because the ids, gaps and positions have to be chosen freely, which the
  // set's own calls do not allow.
  q(
      QStringLiteral("INSERT INTO colorsets (colorset_id, colorset_name, colorset_type, colorset_properties) VALUES "
                     "(100, 'Beta', 0, 0), (101, 'Alpha', 0, 0), (102, 'Alpha', 1, 0)"));
  q(
      QStringLiteral("INSERT INTO colors (color_id, color_name, color_set, color_ref, color_x, color_y, color_z, "
                     "color_properties) VALUES (500, 'm', 100, 0, 1, 2, 3, 0), (501, 'b', 100, 0, 1, 2, 3, 0), "
                     "(502, 'z', 101, 0, 1, 2, 3, 0), (503, 'a', 101, 0, 1, 2, 3, 0), "
                     "(504, '', 102, 0, 1, 2, 3, 0), (505, 'Alpha:z', 102, 502, 1, 2, 3, 0)"));
  q(
      QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) VALUES "
                     "(100, 500, 2), (100, 501, 9), (101, 502, 5), (101, 503, 7), (102, 504, 3), (102, 505, 1)"));
  const QString all = QStringLiteral("%");
  // Positions alone, across both books: m at 2, z at 5, a at 7, b at 9.
  EXPECT_EQ(namesOf(colours(all, ColorSetType_Book, ColorSetSortOrder_Sequence)), (QStringList{"m", "z", "a", "b"}));
  // Set name first, then position: Alpha gives z and a, Beta gives m and b, although Beta has the
  // lower id.
  EXPECT_EQ(namesOf(colours(all, ColorSetType_Book, ColorSetSortOrder_ColorSetSequence)),
            (QStringList{"z", "a", "m", "b"}));
  // Set name first, then colour name, so a comes before z within Alpha whatever their positions.
  EXPECT_EQ(namesOf(colours(all, ColorSetType_Book, ColorSetSortOrder_ColorSetColor)),
            (QStringList{"a", "z", "b", "m"}));
  EXPECT_EQ(namesOf(colours(all, ColorSetType_Book, ColorSetSortOrder_Color)), (QStringList{"a", "b", "m", "z"}));
  // The lower-case pattern finds Alpha, and the type keeps the book of the same name out.
  const QList<_structColor> card = colours(QStringLiteral("alpha"), ColorSetType_Card);
  ASSERT_EQ(card.size(), 2);
  // The linked slot is at position 1 and the free one at 3, so the one with the higher id comes
  // first.
  EXPECT_EQ(card[0].bstrColorName, QStringLiteral("Alpha:z"));
  EXPECT_EQ(card[0].lngColorRef, 502);
  EXPECT_EQ(card[0].lngID, 505);
  EXPECT_EQ(card[0].eType, ColorSetType_Card);
  EXPECT_EQ(card[1].bstrColorName, QString());
  char yes = 0;
  ASSERT_EQ(set->ColorExists(QStringLiteral("Al%"), ColorSetType_Book, QStringLiteral("Z"), &yes), S_OK);
  EXPECT_EQ(yes, 1);
  // On the card the colour is called Alpha:z, and z has to match the whole name, so the answer is
  // 0.
  ASSERT_EQ(set->ColorExists(QStringLiteral("Al%"), ColorSetType_Card, QStringLiteral("z"), &yes), S_OK);
  EXPECT_EQ(yes, 0);
  // The base colours' interface answers the same colours.
  ComPtr<IColorSetColors> colors;
  // The same object is asked for its other interface, so both read the same database.
  ASSERT_EQ(set->QueryInterface(iid_of<IColorSetColors>(), reinterpret_cast<void**>(colors.ReleaseAndGetAddressOf())),
            S_OK);
  unsigned n = 0;
  _ColorSetColor* block = nullptr;
  ASSERT_EQ(colors->LoadColors(QStringLiteral("Beta"), ColorSetType_Book, QStringLiteral("b"), &n, &block,
                               ColorSetSortOrder_Sequence),
            S_OK);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(block[0].dbZ, 3.0);
  // The colours come back in one block that the caller owns and must release with the COM
  // allocator.
  CoTaskMemFree(block);
}

// Carries the database connection to the child processes. In an ordinary run it is unset and the
// child test skips itself.
constexpr char kConnectionVar[] = "VEYRA_TEST_APPENDER_CONNECTION";
constexpr int kAppends = 200;

// The child: appends its colours to the one shared book.
TEST(ColourAppenderChild, Appends) {
  const QByteArray connection = qgetenv(kConnectionVar);
  if (connection.isEmpty()) GTEST_SKIP() << "run by the two-appender test";
  auto rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  // The set is given no connection of its own; the record set names the database, so it has to be
  // connected first.
  ASSERT_EQ(rs->SetConnection(QString::fromUtf8(connection)), S_OK);
  auto set = createInstance<IColorSet>(CLSID_ColorSet);
  ASSERT_TRUE(set);
  // The process id keeps the two children's names apart. A name both used would be refused with
  // 4841, and the test would fail for the wrong reason.
  const QString me = QString::number(QCoreApplication::applicationPid());
  for (int i = 0; i < kAppends; ++i) {
    long id = 0;
    const HRESULT hr =
        set->AddColor(QStringLiteral("Book"), ColorSetType_Book, me + u'-' + QString::number(i), 1, 2, 3, 0, 0, &id);
    _QVComError record;
    // Fetches the error's text at once, so that a failing append shows its cause in the child's
    // output.
    if (FAILED(hr)) newestError(set.Get(), &record);
    ASSERT_EQ(hr, S_OK) << i << ": " << record.bstrLangIndependant.toStdString();
  }
}

TEST_F(ColoursTest, TwoWorkstationsAppendingTakeDistinctPositions) {
  QProcess a, b;
  // Both children are started before either is waited for. Waiting inside this loop would run them
  // one after the other, and the appends would not compete.
  for (QProcess* child : {&a, &b})
    veyra::test::startTestChild(*child, QStringLiteral("ColourAppenderChild.*"),
                                {{QString::fromLatin1(kConnectionVar), db.connection()}});
  for (QProcess* child : {&a, &b}) {
    ASSERT_TRUE(child->waitForFinished(120000));
    EXPECT_EQ(child->exitCode(), 0) << QString::fromLocal8Bit(child->readAll()).toStdString();
  }
  // Two appends that read the same highest position would both store the next one, and the
  // distinct count would drop below 400. With 2 * 200 = 400 distinct values from 1 to 400 there is
  // neither a double nor a gap.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(DISTINCT colorsequence_pos), MIN(colorsequence_pos), "
                             "MAX(colorsequence_pos) FROM colorsequences")),
            QStringLiteral("%1|1|%1").arg(2 * kAppends));
}

}  // namespace
