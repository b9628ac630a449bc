// The browser window: a fill's entries and full records, rows and columns with and without a
// set name, the title with its count, the update rules as a table, the observer's reloads
// and the rows-and-columns dialog.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/log_hook.h"
#include "swatchery_fixture.h"
#include "testsupport/fake_printer_mgr.h"
#include "ui/colourbooks/name_dialogs.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/widgets/count_spin.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery::test {
namespace {

// Uses the real text manager, unlike the fixture of the book-list tests: the checks here read
// windows, fields and database rows, not recorded messages.
class BrowserTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    makeManager();
  }
  // Opens through the manager and looks the window up again by type and name. EXPECT is used
  // because ASSERT can't leave a function that returns a value; on failure the result is null, so
  // callers test it before use.
  CColorViewDialog* open(const QString& name, _EColorSetType type = ColorSetType_Book) {
    EXPECT_EQ(manager->OpenColorSet(type, name), S_OK);
    ComPtr<IColorView> v;
    manager->IsColorSetOpen(type, name, v.ReleaseAndGetAddressOf());
    return v ? windowOf(v.Get()) : nullptr;
  }
};

TEST_F(BrowserTest, FillKeepsFullRecordsBesideTheEntries) {
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Long"), 0), S_OK);
  // 52 characters: 49 times n, then xyz. The first 50 end in x, so a cut to 49 shows as the loss
  // of that one different letter.
  const QString longName = QString(49, u'n') + QStringLiteral("xyz");
  long id = 0;
  // Names over the columns' 50 characters are refused by the database, so the record's name
  // of 50 is the longest there is: the entry shows 49 of it.
  ASSERT_EQ(set->AddColor(QStringLiteral("Long"), ColorSetType_Book, longName.left(50), 1, 2, 3, 4, 0, &id), S_OK);
  CColorViewDialog* w = open(QStringLiteral("Long"));
  ASSERT_TRUE(w);
  ASSERT_EQ(w->colours().size(), 1);
  // The record beside the entry keeps all 50 characters; code that needs the full name must take
  // it from colours(), not from entries().
  EXPECT_EQ(w->colours()[0].bstrColorName, longName.left(50));
  EXPECT_EQ(drag::readText(w->entries()[0].colourName), longName.left(49));
  EXPECT_EQ(w->entries()[0].kind, 15);
  EXPECT_EQ(w->entries()[0].properties, 4);
  EXPECT_EQ(w->entries()[0].reserved, id) << "the database id at offset 448";
  EXPECT_EQ(w->grid()->grid().list.size(), 1u);
}

TEST_F(BrowserTest, RowsColumnsAndTitle) {
  book(QStringLiteral("Pastel"), 30);
  // Stored before the window opens, so the 4 and 6 read below come from the set.
  ASSERT_EQ(set->SetRowsCols(QStringLiteral("Pastel"), ColorSetType_Book, 4, 6), S_OK);
  CColorViewDialog* w = open(QStringLiteral("Pastel"));
  ASSERT_TRUE(w);
  short rows = 0, columns = 0;
  w->gridControl()->GetRows(&rows);
  w->gridControl()->GetColumns(&columns);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 6);
  // The count is put in two characters before the end of "(Colours:  )": 30 gives "(Colours: 30
  // )". Two spaces part it from the book's name.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Colour book - Pastel  (Colours: 30 )"));
  w->applyRowsCols(3, 7);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_rows, colorset_cols FROM colorsets")), QStringLiteral("3|7"));
  w->applyRowsCols(0, 7);
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_rows, colorset_cols FROM colorsets")), QStringLiteral("3|7"))
      << "an empty field (0) applies nothing";
  // Changes the grid alone. The stored size is still 3 by 7, so restoreRowsCols brings the grid
  // back to 3 rows.
  w->gridControl()->SetRows(2);
  w->restoreRowsCols();
  w->gridControl()->GetRows(&rows);
  EXPECT_EQ(rows, 3);
  // A free list has no set name: 5 and 5, nothing stored.
  ASSERT_EQ(manager->OpenColorView(QStringLiteral("List"), {}, 5, 5, 0), S_OK);
  // The newest view is the last one; a free list has no set name by which it could be looked up.
  CColorViewDialog* list = windowOf(mgr()->views().back().Get());
  EXPECT_EQ(list->storedRows(), 5);
  EXPECT_EQ(list->storedColumns(), 5);
  list->applyRowsCols(8, 8);
  // The 8 by 8 went to no row at all: Pastel, the one stored set, still has its own size.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_rows, colorset_cols FROM colorsets")), QStringLiteral("3|7"));
  // A free list's title is its own name, without the "Colour book - " that a book's title begins
  // with.
  EXPECT_EQ(list->windowTitle(), QStringLiteral("List  (Colours: 0 )"));
}

TEST_F(BrowserTest, RowsAndColumnsDialog) {
  book(QStringLiteral("Pastel"), 30);
  CColorViewDialog* w = open(QStringLiteral("Pastel"));
  ASSERT_TRUE(w);
  QAction* command = w->commandAction(32778);
  ASSERT_TRUE(command);
  // The action's enabled state is brought up to date before it is read and triggered.
  w->updateCommands();
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  CRowsColsDialog* d = w->rowsColsDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->rowsEdit()->GetValue(), 5);
  d->rowsEdit()->setText(QStringLiteral("4"));
  d->columnsEdit()->setText(QStringLiteral("6"));
  d->toolTipCheck()->setChecked(false);
  d->apply();
  // Apply stores the size while the dialog stays open; closing it isn't needed.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_rows, colorset_cols FROM colorsets")), QStringLiteral("4|6"));
  d->hide();
  command->trigger();
  // d is used again after hide and a second trigger, so the command must show the same dialog
  // object and not build a new one. A new one would lose the switch and leave d dangling.
  EXPECT_FALSE(d->toolTipCheck()->isChecked()) << "the switch survives closing and reopening";
  EXPECT_EQ(d->columnsEdit()->GetValue(), 6);
  d->rowsEdit()->setText(QStringLiteral("99"));
  // Checks the length the field lets through, not its value.
  EXPECT_LE(d->rowsEdit()->text().size(), 2);
}

// Spins 257 and 258 step their edits within 1 to 20; F1 asks for help topic 1788.
TEST_F(BrowserTest, RowsAndColumnsSpinsAndHelp) {
  book(QStringLiteral("Pastel"), 30);
  CColorViewDialog* w = open(QStringLiteral("Pastel"));
  ASSERT_TRUE(w);
  w->commandAction(32778)->trigger();
  CRowsColsDialog* d = w->rowsColsDialog();
  // Ties the accessors to the object names: 257 and 258 are the spins, 202 and 203 the edits they
  // step. Code that finds the controls by number gets the same objects.
  ASSERT_EQ(d->findChild<widgets::CountSpin*>(QStringLiteral("257")), d->rowsSpin());
  ASSERT_EQ(d->findChild<widgets::CountSpin*>(QStringLiteral("258")), d->columnsSpin());
  EXPECT_EQ(d->rowsSpin()->edit(), d->findChild<widgets::CVeyraEdit*>(QStringLiteral("202")));
  EXPECT_EQ(d->columnsSpin()->edit(), d->findChild<widgets::CVeyraEdit*>(QStringLiteral("203")));
  struct Case {
    widgets::CountSpin* spin;
    const char* start;
    bool up;
    int expected;
  };
  // Each spin gets one step inside the range and one at an end: 5 up gives 6 and 20 stays 20; 5
  // down gives 4 and 1 stays 1.
  for (const Case& c : {Case{d->rowsSpin(), "5", true, 6}, Case{d->rowsSpin(), "20", true, 20},
                        Case{d->columnsSpin(), "5", false, 4}, Case{d->columnsSpin(), "1", false, 1}}) {
    c.spin->edit()->setText(QLatin1String(c.start));
    (c.up ? c.spin->upButton() : c.spin->downButton())->click();
    EXPECT_EQ(c.spin->edit()->GetValue(), c.expected) << c.start << (c.up ? " up" : " down");
  }
  // Different values for the two fields, so that swapped rows and columns would show as 2|3.
  d->rowsSpin()->edit()->setText(QStringLiteral("3"));
  d->columnsSpin()->edit()->setText(QStringLiteral("2"));
  d->apply();
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_rows, colorset_cols FROM colorsets")), QStringLiteral("3|2"));

  QStringList logged;
  // The handler is global and writes into a local list, so the previous one must be put back
  // before this test ends. sendEvent returns after the key has been handled, so it can be put back
  // right after it.
  const PlatformLogHandler previous =
      setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { logged << text; });
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(d, &f1);
  setPlatformLogHandler(previous);
  EXPECT_TRUE(logged.contains(QStringLiteral("Info: No help is installed for help context 1788.")))
      << logged.join(u'\n').toStdString();
}

// Checks commandRule as a plain function of a number and a context, with no window involved.
TEST_F(BrowserTest, UpdateRulesTable) {
  struct Case {
    int id;
    CommandContext c;
    bool on;
  };
  CommandContext some;
  // The base case: a book with colours, one of them selected and current. The contexts below are
  // copies with a few fields changed, so a different answer comes from those fields.
  some.empty = false, some.setName = true, some.selected = 1, some.current = 0;
  CommandContext none = some;
  // An empty book can have no selection and no current colour, so the three fields change
  // together.
  none.empty = true, none.selected = 0, none.current = -1;
  CommandContext ro = some;
  ro.readOnly = true;
  CommandContext clip = some;
  clip.clipboard = true;
  CommandContext two = some;
  two.selected = 2;
  CommandContext noSel = some;
  noSel.selected = 0, noSel.current = -1;
  CommandContext noName = some;
  noName.setName = false;
  CommandContext printer = some;
  printer.printers = 1;
  CommandContext gamut = some;
  gamut.monitorGamut = true;
  // Edit (32774) is the strictest: it needs exactly one selected colour and is off for a read-only
  // set and for the clipboard. Delete selected (32785) needs a selection, Delete all (32780)
  // doesn't, and both are off when read-only. The monitor's gamut enables 32808 and leaves 32809
  // off. The slider, rows and columns, and Close stay on even for an empty book.
  const Case cases[] = {
      {32784, some, true},    {32784, noName, false},
      {32775, some, false},   {32775, printer, true},
      {32775, none, false},   {32774, some, true},
      {32774, two, false},    {32774, ro, false},
      {32774, clip, false},   {32774, CommandContext{}, false},
      {32776, some, true},    {32776, noSel, false},
      {32769, some, true},    {32769, none, false},
      {32791, two, true},     {32792, noSel, true},
      {32785, some, true},    {32785, ro, false},
      {32785, noSel, false},  {32780, noSel, true},
      {32780, ro, false},     {32801, some, true},
      {32801, none, false},   {32802, some, true},
      {32807, two, false},    {32807, noSel, false},
      {32777, some, true},    {32786, none, false},
      {32808, some, false},   {32808, gamut, true},
      {32809, gamut, false},  {32779, some, true},
      {32790, noName, false}, {32773, none, true},
      {32778, none, true},    {32781, none, true},
  };
  // The number printed on a failure doesn't name the row: 32774 alone has five, so look at the
  // expected value and the context too.
  for (const Case& k : cases) EXPECT_EQ(commandRule(k.id, k.c), k.on) << k.id;
}

TEST_F(BrowserTest, PrintFollowsThePrintersAndCloseItsSwitch) {
  book(QStringLiteral("Pastel"), 5);
  auto printers = makeComObject<veyra::test::FakePrinterMgr>();
  // Set before the window is opened, since the window takes the printer manager from its view.
  manager->SetPrinterMgr(printers.Get());
  CColorViewDialog* w = open(QStringLiteral("Pastel"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->printerMgr(), printers.Get()) << "from its view";
  EXPECT_EQ(w->commandContext().printers, 0u);
  w->updateCommands();
  EXPECT_FALSE(w->commandAction(32775)->isEnabled()) << "no printer";
  printers->addPrinter(QString());
  // The context reads the printers anew on each call, so a printer added later counts without
  // reopening the window. The actions follow at the next updateCommands.
  EXPECT_EQ(w->commandContext().printers, 1u);
  w->updateCommands();
  EXPECT_TRUE(w->commandAction(32781)->isEnabled());
  EXPECT_TRUE(w->commandAction(32775)->isEnabled());
  for (const int id : {32768, 32810, 32769}) EXPECT_TRUE(w->commandAction(id)->isEnabled()) << id;
  w->enableClose(false);
  // enableClose changes the action at once, with no updateCommands in between.
  EXPECT_FALSE(w->commandAction(32781)->isEnabled());
  w->close();
  EXPECT_TRUE(w->isVisible()) << "the Close box is ignored while closing is off";
}

TEST_F(BrowserTest, ClipboardModeRemovesTheBookCommands) {
  // Built directly with the clipboard flag, without the manager. The window is a local object, so
  // it is gone when the test ends.
  CColorViewDialog clip(true, set.Get(), nullptr, nullptr);
  // Removed commands have no action at all, so commandAction gives null for them and not a
  // disabled action; callers must test for that in this mode.
  for (const int id : {32768, 32782, 32784, 32783, 32774, 32776, 32769})
    EXPECT_EQ(clip.commandAction(id), nullptr) << id;
  for (const int id : {32810, 32775, 32791, 32785}) EXPECT_NE(clip.commandAction(id), nullptr) << id;
  EXPECT_EQ(clip.windowTitle(), QStringLiteral("Colour clipboard  (Colours: 0 )"));
}

TEST_F(BrowserTest, SetChangedReloadsCardsAndTheClipboardOnly) {
  book(QStringLiteral("B"), 2);
  book(QStringLiteral("K"), 2, ColorSetType_Card);
  CColorViewDialog* b = open(QStringLiteral("B"));
  CColorViewDialog* k = open(QStringLiteral("K"), ColorSetType_Card);
  ASSERT_TRUE(b && k);
  long id = 0;
  // Both sets get a colour behind their windows' backs, and the event is then sent by hand. Each
  // window would show 3 after a reload, so the counts below tell which one reloaded.
  ASSERT_EQ(set->AddColor(QStringLiteral("K"), ColorSetType_Card, QStringLiteral("new"), 1, 1, 1, 0, 0, &id), S_OK);
  ASSERT_EQ(set->AddColor(QStringLiteral("B"), ColorSetType_Book, QStringLiteral("new"), 1, 1, 1, 0, 0, &id), S_OK);
  b->InformedAction(0, ObserverEvent_ColorSetChanged, nullptr, 0);
  k->InformedAction(0, ObserverEvent_ColorSetChanged, nullptr, 0);
  EXPECT_EQ(b->entries().size(), 2u) << "a book's window ignores the event";
  EXPECT_EQ(k->entries().size(), 3u);
}

// While a reload runs, its title change calls the window's sink again: that call returns at
// once, so the window reloads once.
class Reenter : public QObject {
 public:
  explicit Reenter(CColorViewDialog* w) : w_(w) {}
  int titles = 0, nested = 0;
  // Starts as a failure, so S_OK at the end proves that the nested call was made and answered.
  HRESULT nestedAnswer = E_FAIL;
  // Returns false on every path, so the window still handles the events it watches.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::WindowTitleChange) return false;
    ++titles;
    // nested is raised before the call, so a title change caused by that call doesn't call again.
    // If the window did reload twice, the test would fail on its counts and not recurse without
    // end.
    if (nested++ == 0) nestedAnswer = w_->InformedAction(0, ObserverEvent_ColorSetChanged, nullptr, 0);
    return false;
  }

 private:
  CColorViewDialog* w_;
};

TEST_F(BrowserTest, ANestedInformedActionReturnsAtOnce) {
  book(QStringLiteral("K"), 1, ColorSetType_Card);
  CColorViewDialog* k = open(QStringLiteral("K"), ColorSetType_Card);
  ASSERT_TRUE(k);
  long id = 0;
  // The extra colour is needed for the test to work: the count in the title goes from 1 to 2, and
  // Qt sends no title event when the text stays the same.
  ASSERT_EQ(set->AddColor(QStringLiteral("K"), ColorSetType_Card, QStringLiteral("b"), 1, 1, 1, 0, 0, &id), S_OK);
  Reenter filter(k);
  k->installEventFilter(&filter);
  EXPECT_EQ(k->InformedAction(0, ObserverEvent_ColorSetChanged, nullptr, 0), S_OK);
  k->removeEventFilter(&filter);
  EXPECT_EQ(filter.nestedAnswer, S_OK);
  // A nested call that reloaded instead of returning could change the title before the outer
  // reload does; the count of one shows that a single title change came through.
  EXPECT_EQ(filter.titles, 1) << "one reload";
  EXPECT_EQ(k->entries().size(), 2u);
}

}  // namespace
}  // namespace veyra::swatchery::test
