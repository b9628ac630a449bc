// The entries dialog on the system database (SQLite, and on a run's own PostgreSQL server):
// names added, renamed and deleted with the rows checked by the engine's own tool, case and
// blanks, the initial selection; and the orders dialog's order of entries and their forms.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "connected_database.h"
#include "plugins/fileproperty/entries_dialog.h"
#include "plugins/fileproperty/lookup_tables.h"
#include "plugins/fileproperty/orders_dialog.h"
#include "testsupport/qstring_print.h"

namespace veyra::fileproperty {
namespace lookup_dialogs_test {
namespace {

class LookupDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    if (!database.connect(QStringLiteral("lookups"), &why)) GTEST_SKIP() << why.toStdString();
    db.query(QStringLiteral("DELETE FROM keywords"));
    db.query(QStringLiteral("DELETE FROM collections"));
    db.query(QStringLiteral("INSERT INTO keywords (keyword_name) VALUES ('red'), ('blue'), ('green')"));
  }
  // The names in brackets, so that their blanks show.
  QString rows(const char* table, const char* column) {
    return db
        .query(QStringLiteral("SELECT '[' || %1 || ']' FROM %2 ORDER BY %1")
                   .arg(QLatin1String(column), QLatin1String(table)))
        .trimmed();
  }
  template <class W>
  static W* part(QDialog& d, int id) {
    return d.findChild<W*>(QString::number(id));
  }

  ConnectedDatabase database;
  veyra::test::SystemDatabase& db = database.db;
};

TEST_F(LookupDatabase, NamesAreAddedRenamedAndDeletedComparedTrimmedAndCaseSensitive) {
  CEntriesDialog d(Lookup::Collection, false, QString(), nullptr);
  auto* name = part<QLineEdit>(d, ctl::EntryName);
  auto* add = part<QPushButton>(d, ctl::AddEntry);
  auto* rename = part<QPushButton>(d, ctl::RenameEntry);
  auto* remove = part<QPushButton>(d, ctl::DeleteEntry);
  auto* list = part<QListWidget>(d, ctl::SingleList);
  ASSERT_TRUE(name && add && rename && remove && list);
  EXPECT_EQ(part<QListWidget>(d, ctl::MultipleList), nullptr);
  name->setText(QStringLiteral(" Summer "));
  ASSERT_TRUE(add->isEnabled());
  add->click();
  EXPECT_EQ(rows("collections", "collection_name"), "[ Summer ]") << "added as typed";
  name->setText(QStringLiteral("summer"));
  EXPECT_TRUE(add->isEnabled()) << "another case is another name";
  add->click();
  name->setText(QStringLiteral(" summer"));
  EXPECT_FALSE(add->isEnabled()) << "compared without the blanks";
  EXPECT_FALSE(rename->isEnabled());
  list->setCurrentItem(list->findItems(QStringLiteral("summer"), Qt::MatchExactly).value(0));
  name->setText(QStringLiteral("winter"));
  ASSERT_TRUE(rename->isEnabled());
  rename->click();
  EXPECT_EQ(rows("collections", "collection_name"), "[ Summer ]\n[winter]");
  list->setCurrentItem(list->findItems(QStringLiteral("winter"), Qt::MatchExactly).value(0));
  EXPECT_EQ(name->text(), "winter");
  EXPECT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(rows("collections", "collection_name"), "[ Summer ]");
  EXPECT_EQ(d.selection(), QStringList({" Summer "})) << "the first entry is chosen after a fill";
  name->setText(QString(51, u'x'));
  EXPECT_EQ(name->text().size(), 30);
}

TEST_F(LookupDatabase, TheInitialKeywordsAreSelectedAndTheSelectionTakenOver) {
  CEntriesDialog d(Lookup::Keyword, true, QStringLiteral("red, blue,purple"), nullptr);
  EXPECT_EQ(d.selection(), QStringList({"blue", "red"})) << "in list order; a name the table lacks is ignored";
  auto* list = part<QListWidget>(d, ctl::MultipleList);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(part<QPushButton>(d, ctl::RenameEntry)->isVisible());
  list->findItems(QStringLiteral("green"), Qt::MatchExactly).value(0)->setSelected(true);
  EXPECT_EQ(d.selection(), QStringList({"blue", "green", "red"}));
  part<QPushButton>(d, ctl::DeleteEntry)->click();
  EXPECT_EQ(rows("keywords", "keyword_name"), "");
}

TEST_F(LookupDatabase, DeletingMoreThanAHundredChosenKeywordsDeletesTheFirstHundred) {
  db.query(QStringLiteral("DELETE FROM keywords"));
  QStringList values;
  for (int i = 0; i < 102; ++i) values << QStringLiteral("('k%1')").arg(i, 3, 10, QLatin1Char('0'));
  db.query(QStringLiteral("INSERT INTO keywords (keyword_name) VALUES ") + values.join(u','));
  CEntriesDialog d(Lookup::Keyword, true, QString(), nullptr);
  auto* list = part<QListWidget>(d, ctl::MultipleList);
  ASSERT_EQ(list->count(), 102);
  list->selectAll();
  EXPECT_EQ(d.selection().size(), 100);
  part<QPushButton>(d, ctl::DeleteEntry)->click();
  EXPECT_EQ(rows("keywords", "keyword_name"), "[k100]\n[k101]");
}

TEST_F(LookupDatabase, AValueLongerThanTheColumnIsCutBeforeTheInsert) {
  addLookupName(Lookup::DyestuffGroup, QString(60, u'd'));
  EXPECT_EQ(rows("dyestuff_groups", "dyestuff_group_name"), "[" + QString(50, u'd') + "]");
}

TEST(OrderEntries, NewestFirstTheSameDayBeforeUnlessMidnight) {
  QStringList orders;
  for (const char* day : {"2005-03-01", "2006-01-15", "2005-12-24"}) {
    const QDate d = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    insertOrder(orders, QDateTime(d, QTime(9, 30)), orderEntry(d, QStringLiteral("A1"), QStringLiteral("Mill")));
  }
  EXPECT_EQ(orders, QStringList({"2006-01-15: A1, Mill", "2005-12-24: A1, Mill", "2005-03-01: A1, Mill"}));
  const QDate day(2005, 12, 24);
  insertOrder(orders, QDateTime(day, QTime(8, 0)), orderEntry(day, QStringLiteral("later"), QString()));
  insertOrder(orders, QDateTime(day, QTime(0, 0)), orderEntry(day, QString(), QString()));
  EXPECT_EQ(orders.mid(1, 3), QStringList({"2005-12-24: later, ", "2005-12-24: A1, Mill", "2005-12-24: , "}));
  orders.append(QStringLiteral("rush order"));
  insertOrder(orders, QDateTime(QDate(1990, 1, 1), QTime(12, 0)), orderEntry(QDate(1990, 1, 1), "old", "x"));
  EXPECT_EQ(orders.last(), "rush order") << "an entry without a date stays at the end";
  EXPECT_EQ(orderDisplay(QStringLiteral("rush order")), "rush order");
  EXPECT_EQ(orderDisplay(QStringLiteral("2005-12-24: A1, Mill")),
            QLocale::system().toString(QDate(2005, 12, 24), QLocale::ShortFormat) + ": A1, Mill");
}

TEST_F(LookupDatabase, AnOrderWithoutCustomersHasAnEmptyCustomerPart) {
  db.query(QStringLiteral("DELETE FROM prjs"));
  db.query(QStringLiteral("DELETE FROM customers"));
  COrdersDialog d({}, nullptr);
  part<QLineEdit>(d, ctl::OrderText)->setText(QStringLiteral("B-2"));
  part<QPushButton>(d, ctl::AddOrder)->click();
  ASSERT_EQ(d.orders().size(), 1);
  EXPECT_TRUE(d.orders()[0].endsWith(QStringLiteral(": B-2, "))) << d.orders()[0].toStdString();
  auto* list = part<QListWidget>(d, ctl::OrderList);
  list->setCurrentRow(0);
  part<QPushButton>(d, ctl::DeleteOrder)->click();
  EXPECT_TRUE(d.orders().isEmpty());
}

}  // namespace
}  // namespace lookup_dialogs_test
}  // namespace veyra::fileproperty
