// The two-dimensional list with recording cells: counts and refusals, selection by the mouse
// and the keys, the Delete key in both modes, scrolling, the cells' drops and the header bars.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "framework/drag_formats.h"
#include "testsupport/error_record.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/qstring_print.h"
#include "testsupport/scroll_item_fakes.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/controls/item_lists/grid_parts.h"
#include "ui/controls/item_lists/list_drop_formats.h"

namespace veyra::controls::harrowgate {
namespace grid_ctrl_test {
namespace {

using veyra::test::errorNumber;
using veyra::test::FakeCell;
using veyra::test::FakeHeaderItem;
using veyra::test::ItemLog;

// Puts a real grid into a shown host window and fills it with fake items. What the grid does to
// its items lands in log, what it tells its host lands in events, so a test can check either side
// after clicks, keys or direct calls.
struct GridFixture {
  QWidget host;
  CVeyra2DListCtrl* grid = new CVeyra2DListCtrl(&host);
  ItemLog log = std::make_shared<QStringList>();
  // The index here is the item's label. It stays the same when deletions shift the item's position
  // in the grid.
  std::vector<ComPtr<FakeCell>> cells;  // a reference of the test's beside the list's
  QStringList events;

  explicit GridFixture(QSize size = {360, 250}) {
    host.resize(size + QSize(20, 20));
    grid->setGeometry(QRect(QPoint(10, 10), size));
    // The index arrives unsigned. Casting it back to int makes the notice for no single item read
    // "-1", as in "removed -1".
    auto note = [this](const char* what) {
      return [this, what](unsigned i) { events << QStringLiteral("%1 %2").arg(what).arg(int(i)); };
    };
    grid->itemLButton().connect(note("lbutton"));
    grid->itemRButton().connect(note("rbutton"));
    grid->itemRemoved().connect(note("removed"));
    grid->itemPostDelete().connect(note("postdelete"));
    grid->itemDropped().connect(note("dropped"));
    grid->itemLButtonDblClk().connect(note("dblclk"));
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // Labels go on from the items already held: add(10) and then add(15) give 0 to 24. The log is
  // emptied last, so a test sees only what follows the insertion.
  void add(int n) {
    std::vector<I2DItem*> items;
    for (int i = 0; i < n; ++i) {
      auto* c = new FakeCell(int(cells.size()), log);
      c->setQuietDrawing(true);
      cells.emplace_back(c);
      items.push_back(c);
    }
    ASSERT_EQ(grid->AddItems(items.data(), n), S_OK);
    log->clear();
  }
  // Finds the window cell now showing a list position, which is not the item's label once
  // something was deleted. A hidden cell does not count even if its position matches, and an item
  // scrolled out of view gives null.
  CGridCell* cellOf(int position) const {
    for (CGridCell* c : grid->cells())
      if (c->position() == position && !c->isHidden()) return c;
    return nullptr;
  }
  // Works only for a position in view. The events are processed before returning, so posted work
  // is done when the test looks.
  void click(int position, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    CGridCell* c = cellOf(position);
    ASSERT_NE(c, nullptr) << position;
    QTest::mouseClick(c, Qt::LeftButton, mods, QPoint(5, 5));
    QCoreApplication::processEvents();
  }
  void key(Qt::Key k) {
    QTest::keyClick(grid, k);
    QCoreApplication::processEvents();
  }
  // Asks the items themselves and gives labels in ascending order, not in the order of selection.
  // Deleted items are asked too, since the test still holds them.
  std::vector<int> selected() const {
    std::vector<int> s;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->selected()) s.push_back(cells[i]->label());
    return s;
  }
  int selection() {
    // Starts at -2, so a call that writes nothing cannot pass for -1, the answer for no selection.
    int s = -2;
    grid->GetSelection(&s);
    return s;
  }
  // Empties the record as it returns it, so each check covers only the events since the last one.
  QStringList take() { return std::exchange(events, {}); }
};

TEST(Grid, RowsCountWholeGridRows) {
  GridFixture f;
  short rows = -1;
  f.grid->get_Rows(&rows);
  EXPECT_EQ(rows, 0);
  f.add(10);
  f.grid->get_Rows(&rows);
  // Ten items fill one row of the default ten columns; 25 items need a third, partly filled row.
  EXPECT_EQ(rows, 1);
  f.add(15);
  f.grid->get_Rows(&rows);
  EXPECT_EQ(rows, 3);
  // Setting the rows succeeds but changes nothing: the number still follows from the items and the
  // columns.
  EXPECT_EQ(f.grid->put_Rows(9), S_OK);
  f.grid->get_Rows(&rows);
  EXPECT_EQ(rows, 3);
}

// The arrangement, Rows and the keys divide by the columns and the cell sides.
TEST(Grid, ColumnsAndSidesBelowOneAndPositionsOutsideAreRefused) {
  GridFixture f;
  f.add(3);
  EXPECT_EQ(f.grid->put_Columns(0), E_INVALIDARG);
  EXPECT_EQ(errorNumber(f.grid->identity()), 8);
  EXPECT_EQ(f.grid->SetItemDimension(0, 40), E_INVALIDARG);
  EXPECT_EQ(f.grid->SetItemDimension(80, -1), E_INVALIDARG);
  short c = 0, w = 0, h = 0;
  f.grid->get_Columns(&c);
  f.grid->GetItemDimension(&w, &h);
  EXPECT_EQ(c, 10);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 40);
  // Starts as a real pointer, to show that the refused GetItem clears it. With three items the
  // valid positions are 0 to 2, so 3 is the first one refused.
  I2DItem* item = f.cells[0].Get();
  I2DListHeaderItem* entry = nullptr;
  EXPECT_EQ(f.grid->GetItem(3, &item), E_INVALIDARG);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(errorNumber(f.grid->identity()), 5);
  EXPECT_EQ(f.grid->InsertItem(f.cells[0].Get(), 4), E_INVALIDARG);
  EXPECT_EQ(f.grid->InsertItem(f.cells[0].Get(), -1), E_INVALIDARG);
  EXPECT_EQ(f.grid->DeleteItem(3), E_INVALIDARG);
  EXPECT_EQ(f.grid->Select(-1), E_INVALIDARG);
  EXPECT_EQ(f.grid->GetHeaderColumnItem(0, &entry), E_INVALIDARG);
  EXPECT_EQ(f.grid->GetHeaderRowItem(0, &entry), E_INVALIDARG);
  EXPECT_EQ(f.grid->RemoveColumnItem(0), E_INVALIDARG);
  // The count is still three, so neither the refused insertions nor the refused deletion touched
  // the list.
  short n = 0;
  f.grid->GetNrOfItems(&n);
  EXPECT_EQ(n, 3);
}

TEST(Grid, TheSelectionIsTheFirstSelectedItem) {
  GridFixture f;
  f.add(6);
  EXPECT_EQ(f.selection(), -1);
  // Item 5 is selected before item 2, yet 2 is the answer: the lowest position counts, not the
  // earliest choice.
  f.cells[5]->Select();
  f.cells[2]->Select();
  EXPECT_EQ(f.selection(), 2);
}

TEST(Grid, OnlyACtrlShiftClickKeepsTheOtherSelectionsInMultiselectMode) {
  GridFixture f;
  f.add(6);
  f.click(1);
  // Ctrl alone replaces the selection, so item 1 is dropped. Only with Shift as well does item 2
  // stay selected beside item 3.
  f.click(2, Qt::ControlModifier);
  EXPECT_EQ(f.selected(), std::vector<int>{2});
  f.click(3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.selected(), (std::vector<int>{2, 3}));
  EXPECT_EQ(f.take(), (QStringList{"lbutton 1", "lbutton 2", "lbutton 3"}));
  // Ctrl on a selected item deselects it; on an unselected one selects it from the click.
  f.log->clear();
  f.click(3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(f.log->contains("cell 3 CtrlSelect 0"));
  f.click(4, Qt::ControlModifier);
  EXPECT_TRUE(f.log->contains("cell 4 SelectFromLButtonDown"));
}

TEST(Grid, TheKeysMoveTheSelectionByOneAndByARow) {
  GridFixture f;
  // Eight items in three columns make the rows 0-2, 3-5 and 6-7. Down adds 3 to the position, so
  // from no selection it reaches -1 + 3 = 2.
  f.grid->put_Columns(3);
  f.add(8);
  f.key(Qt::Key_Down);  // no selection: nothing to move from but the row of -1
  EXPECT_EQ(f.selected(), std::vector<int>{2});
  f.key(Qt::Key_Home);
  EXPECT_EQ(f.selected(), std::vector<int>{0});
  f.key(Qt::Key_Left);
  EXPECT_EQ(f.selected(), std::vector<int>{0});
  f.key(Qt::Key_Down);
  f.key(Qt::Key_Right);
  EXPECT_EQ(f.selected(), std::vector<int>{4});
  f.key(Qt::Key_Down);
  EXPECT_EQ(f.selected(), std::vector<int>{7});
  f.key(Qt::Key_Down);  // 10 is past the end
  EXPECT_EQ(f.selected(), std::vector<int>{7});
  // Up goes back to 4 first, so that End has a way to go to 7.
  f.key(Qt::Key_Up);
  f.key(Qt::Key_End);
  EXPECT_EQ(f.selected(), std::vector<int>{7});
  EXPECT_TRUE(f.take().isEmpty());  // Select fires nothing
}

TEST(Grid, DeleteInMultiselectModeGoesFromTheLastSelectedAndTellsOnce) {
  GridFixture f;
  f.add(6);
  f.grid->EnablePostDelete(1);
  f.cells[1]->Select();
  f.cells[4]->Select();
  f.key(Qt::Key_Delete);
  // Deleting from the back keeps the remaining positions valid: with item 1 gone first, item 4
  // would have moved to 3. Each item has its own postdelete, while removed comes once, with -1 in
  // place of a position.
  EXPECT_EQ(f.take(), (QStringList{"postdelete 4", "postdelete 1", "removed -1"}));
  EXPECT_EQ(f.log->filter("KillItem"), (QStringList{"cell 4 KillItem", "cell 1 KillItem"}));
  short n = 0;
  f.grid->GetNrOfItems(&n);
  EXPECT_EQ(n, 4);
  // Items that cannot be deleted are still told, and the list still tells.
  f.grid->ItemsCanBeDeleted(0);
  f.cells[2]->Select();
  f.log->clear();
  f.key(Qt::Key_Delete);
  EXPECT_EQ(f.take(), QStringList{"removed -1"});
  // The item hears of the key but is not killed, and no postdelete is fired.
  EXPECT_EQ(*f.log, QStringList{"cell 2 DeletePressed"});
}

TEST(Grid, DeleteInSingleSelectModeSelectsTheSuccessorAndNothingAfterTheLast) {
  GridFixture f;
  f.add(3);
  // A new grid starts in multiselect mode, so the single mode has to be switched on here.
  f.grid->EnableMultiselectMode(0);
  f.grid->Select(1);
  f.key(Qt::Key_Delete);
  EXPECT_EQ(f.take(), QStringList{"removed 1"});
  // Item 2 has moved up into position 1 and is now the selected one, so the number is the same but
  // the item is another.
  EXPECT_EQ(f.selection(), 1);
  EXPECT_TRUE(f.cells[2]->selected());
  EXPECT_FALSE(f.cells[0]->selected());
  f.key(Qt::Key_Delete);
  // The deleted item was the last, so nothing moves into its place. Item 0 is still there but does
  // not become selected.
  EXPECT_EQ(f.selection(), -1);
  f.key(Qt::Key_Delete);  // nothing selected: nothing happens
  EXPECT_EQ(f.take(), QStringList{"removed 1"});
}

TEST(Grid, OnlyTheThumbsReleaseMovesTheGrid) {
  GridFixture f;
  f.add(400);
  // Read before scrolling, because item 0 has no cell afterwards.
  const int before = f.cellOf(0)->y();
  f.grid->scroll(false, SB_THUMBTRACK, 200);
  EXPECT_EQ(f.grid->vScroll().pos, 0);
  f.grid->scroll(false, SB_THUMBPOSITION, 200);
  EXPECT_EQ(f.grid->vScroll().pos, 200);
  EXPECT_EQ(f.cellOf(0), nullptr);  // row 0 scrolled out
  // Item 50 starts row 5, so its offset is 5 * 40 - 200 = 0 and it stands exactly where item 0
  // stood.
  EXPECT_EQ(f.cellOf(50)->y(), before + 5 * 40 - 200);
  f.grid->scroll(true, SB_LINEDOWN);
  EXPECT_EQ(f.grid->hScroll().pos, 80);
}

TEST(Grid, SelectingAFarItemScrollsItToTheBottomRightEdge) {
  GridFixture f;
  f.add(400);
  // Starts the selection at the top left, so that item 395, in row 39 and column 5, is far enough
  // away for a jump instead of single line steps.
  f.grid->Select(0);
  ASSERT_EQ(f.grid->Select(395), S_OK);
  QCoreApplication::processEvents();
  CGridCell* cell = f.cellOf(395);
  ASSERT_NE(cell, nullptr);
  // The page is one pixel more than the body. With a body 333 wide the page is 334, column 5 ends
  // at 480, the position becomes 480 - 334 = 146 and the cell ends at 334. The +1 on the left is
  // there because QRect's right() is the last pixel inside.
  EXPECT_EQ(cell->geometry().right() + 1, f.grid->body()->width() + 1);
  EXPECT_EQ(cell->geometry().bottom() + 1, f.grid->body()->height() + 1);
}

TEST(Grid, AutoArrangeAddsAColumnForEachCellWidthMore) {
  GridFixture f;
  f.add(30);
  f.grid->EnableAutoArrange(1);
  short before = 0, after = 0;
  f.grid->get_Columns(&before);
  // One default cell width more gives exactly one more column whatever the width was before, so
  // the test needs no fixed number of columns.
  f.grid->resize(f.grid->width() + 80, f.grid->height());
  f.grid->get_Columns(&after);
  EXPECT_EQ(after, before + 1);
}

// Paging through many rows moves the thumb by less than a pixel on most pages: the bar paints
// again only on the pages that change its picture (it painted on every page, which cost more
// than the page's cells), and the window shows the bar as it stands.
TEST(Grid, TheScrollBarPaintsAgainOnlyWhenItsPictureChanges) {
  GridFixture f;
  f.add(100000);
  auto* bar = f.grid->findChild<QScrollBar*>(QStringLiteral("114"));
  ASSERT_NE(bar, nullptr);
  QCoreApplication::processEvents();
  // Counts the bar's own paints. grab() makes the bar paint as well, so paints during a grab are
  // left out. Returning false lets the bar handle the event as usual.
  struct PaintCount : QObject {
    int paints = 0;
    bool grabbing = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && !grabbing) ++paints;
      return false;
    }
  } count;
  bar->installEventFilter(&count);
  // The bar as it stands, painted afresh.
  const auto fresh = [&] {
    count.grabbing = true;
    const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    count.grabbing = false;
    return picture;
  };
  QImage before = fresh();
  int changes = 0;
  // 100000 items make 10000 rows, 400000 pixels in all, and a page is less than 250 of them. Sixty
  // pages therefore move the thumb only a few pixels.
  for (int page = 0; page < 60; ++page) {
    f.grid->scroll(false, SB_PAGEDOWN);
    QCoreApplication::processEvents();
    const QImage now = fresh();
    changes += now != before;
    before = now;
    const QPoint at = bar->mapTo(&f.host, QPoint());
    // Reads the pixels the window really shows, without asking the bar to paint, so a repaint
    // wrongly left out appears as a difference from the fresh picture.
    const QImage shown = f.host.screen()
                             ->grabWindow(f.host.winId(), at.x(), at.y(), bar->width(), bar->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // (the bar's corners show the window's ground beside them, not the bar's own)
    const QRect inside = now.rect().adjusted(2, 2, -2, -2);
    ASSERT_EQ(shown.copy(inside), now.copy(inside)) << "page " << page;
  }
  // Without any change the test would prove nothing, and a change on every page would leave no
  // paint to save.
  EXPECT_GT(changes, 0);
  EXPECT_LT(changes, 60);
  // (and once as it leaves the top, which a style may draw otherwise)
  EXPECT_GE(count.paints, changes);
  EXPECT_LE(count.paints, changes + 1);
}

TEST(Grid, OnlyTheVisibleCellsExistHoweverManyItems) {
  GridFixture f;
  f.add(100000);
  const GridPool pool = gridPool(f.grid->body()->width(), f.grid->body()->height(), 80, 40);
  EXPECT_EQ(int(f.grid->cells().size()), pool.size());
  f.grid->Clear();
  // The items are counted by their KillItem entries, since 100000 does not fit the short that
  // GetNrOfItems fills.
  EXPECT_EQ(f.log->filter("KillItem").size(), 100000);
  short n = 1;
  f.grid->GetNrOfItems(&n);
  EXPECT_EQ(n, 0);
}

// Empties its list at its end, as the vector information's dialog does.
struct EmptiedAtItsEnd : QWidget {
  CVeyra2DListCtrl* list = new CVeyra2DListCtrl(this);
  // The list is a child widget, which Qt deletes only in the QWidget destructor. It is therefore
  // still whole while this body runs.
  ~EmptiedAtItsEnd() override { list->Clear(); }
};

// Qt sends ChildAdded to a parent when it gets a child, so on the grid's body this counts the
// cells made from the moment the filter is installed.
struct ChildrenAdded : QObject {
  int added = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) ++added;
    return false;
  }
};

// A list emptied while its window goes makes no cell: a widget made among ancestors Qt is
// tearing down ended the program with SIGSEGV (the vector information bar at a SIGTERM). The
// list is the vector information's (one stretched column of 200 x 30), whose stretched cells ask
// for another pool of the same body; in a dock bar of a main window, in a floating bar and in a
// window of its own.
TEST(Grid, AListEmptiedWhileItsWindowGoesMakesNoCell) {
  enum class Place { Docked, Floating, OwnWindow };
  for (const Place place : {Place::Docked, Place::Floating, Place::OwnWindow}) {
    SCOPED_TRACE(int(place));
    auto* holder = new EmptiedAtItsEnd;
    CVeyra2DListCtrl* list = holder->list;
    list->EnableAutoArrange(1);
    list->EnableAutoStretching(1);
    list->SetItemDimension(200, 30);
    list->put_Columns(1);
    QWidget* window = holder;
    QDockWidget* dock = nullptr;
    if (place != Place::OwnWindow) {
      auto* frame = new QMainWindow;
      frame->setCentralWidget(new QWidget);
      dock = new QDockWidget(frame);
      dock->setWidget(holder);
      frame->addDockWidget(Qt::RightDockWidgetArea, dock);
      if (place == Place::Floating) dock->setFloating(true);
      window = frame;
    }
    window->resize(500, 300);
    // A stretched column takes the body's width, while an empty grid goes back to the set 200.
    // Emptying the list therefore changes the cell width although the body keeps its size.
    list->setGeometry(0, 0, 170, 250);
    window->show();
    // A floating dock is a window of its own, so it is the one to wait for, not the main window
    // behind it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(place == Place::Floating ? static_cast<QWidget*>(dock) : window));
    ItemLog log = std::make_shared<QStringList>();
    std::vector<ComPtr<FakeCell>> items;
    for (int i = 0; i < 5; ++i) {
      items.emplace_back(new FakeCell(i, log));
      I2DItem* item = items.back().Get();
      ASSERT_EQ(list->AddItems(&item, 1), S_OK);
    }
    ChildrenAdded made;
    // Installed after the items are in, so the cells made for them are not counted.
    list->body()->installEventFilter(&made);
    delete window;
    EXPECT_EQ(made.added, 0);
    // Shows that the list really was emptied during the teardown, so the zero above does not come
    // from a Clear that never ran.
    EXPECT_EQ(log->filter("KillItem").size(), 5);
  }
}

TEST(Grid, ACellTakesDropsAsItsItemAnswers) {
  GridFixture f;
  f.add(2);
  CGridCell* cell = f.cellOf(0);
  EXPECT_FALSE(cell->dropTarget());
  f.cells[1]->setDropable(true);
  // Binds the cell to the other item by hand. Whether the cell takes drops depends on the item it
  // is bound to.
  cell->bind(f.cells[1].Get(), 1);
  EXPECT_TRUE(cell->dropTarget());
  QMimeData cursor, screen, shortScreen;
  cursor.setData(listDropMime("CF_VEYRA2DLISTITEM_CURSOR"), QByteArray(8, '\0'));
  screen.setData(listDropMime("CF_VEYRASCREENITEM"), QByteArray(64, '\0'));
  shortScreen.setData(listDropMime("CF_VEYRASCREENITEM"), QByteArray(63, '\0'));
  QObject source;
  // The item's answer decides the action: 17 leads to a move, 1 to a copy.
  f.cells[1]->setAcceptAnswer(17);
  EXPECT_EQ(cellDropAction(cell->offerDrop(&screen, &source)), Qt::MoveAction);
  f.cells[1]->setAcceptAnswer(1);
  EXPECT_EQ(cellDropAction(cell->offerDrop(&cursor, &source)), Qt::CopyAction);
  EXPECT_TRUE(f.log->contains("cell 1 OnAcceptDrop CF_VEYRA2DLISTITEM_CURSOR none"));
  // The item would still answer 1, so both zeros come from the cell itself: one record is a byte
  // short of 64, the other is complete but has no source.
  EXPECT_EQ(cell->offerDrop(&shortScreen, &source), 0);
  EXPECT_EQ(cell->offerDrop(&screen, nullptr), 0);  // another process
}

// A drag's source that answers for one design id.
class DesignSource : public QObject, public drag::IDragObjects {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The source lives on the test's stack, so references are not counted and Release never deletes
  // it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (id != kId) return E_INVALIDARG;
    return design.QueryInterface(riid, ppv);
  }
  // The id needs 33 bits, so one cut to 32 bits on the way would no longer match.
  static constexpr unsigned long kId = 0x123456789ull;
  struct Design : ComEmbedded<Design, veyra::test::PatternStub> {};
  Design design;
};

TEST(Grid, ACellIsToldTheDesignARecordNamesWhenItsSourceAnswersForIt) {
  GridFixture f;
  f.add(1);
  CGridCell* cell = f.cellOf(0);
  f.cells[0]->setDropable(true);
  cell->bind(f.cells[0].Get(), 0);
  DesignSource source;
  struct Case {
    const char* format;
    QByteArray payload;
    const char* told;
  };
  drag::CombineCellRecord combine;
  combine.design = DesignSource::kId;
  drag::ScreenItemRecord screen;
  screen.design = DesignSource::kId;
  drag::HeaderModelRecord header;
  header.design = DesignSource::kId + 1;  // not one the source offered
  auto bytes = [](const auto& r) { return QByteArray(reinterpret_cast<const char*>(&r), sizeof r); };
  // The item is told of all four drops. The design comes along only if the record names one and
  // the source answers for that id.
  const Case cases[] = {{drag::kCombineCell, bytes(combine), "design"},
                        {drag::kScreenItem, bytes(screen), "design"},
                        {drag::kHeaderModelItem, bytes(header), "none"},
                        {drag::kCursorCell, QByteArray(8, '\0'), "none"}};
  for (const Case& c : cases) {
    QMimeData data;
    data.setData(listDropMime(c.format), c.payload);
    f.log->clear();
    cell->offerDrop(&data, &source);
    EXPECT_EQ(f.log->filter("OnAcceptDrop"),
              QStringList{QStringLiteral("cell 0 OnAcceptDrop %1 %2").arg(QLatin1String(c.format), c.told)})
        << c.format;
  }
}

TEST(Grid, TheStandardSelectionIsAFivePixelCheckeredFrame) {
  QImage img(20, 16, QImage::Format_RGB32);
  img.fill(Qt::white);
  drawStandardSelection(img);
  // Inside the frame a pixel is coloured when x + y is even: (19, 15) gives 34 and is, (18, 15)
  // gives 33 and is not. The frame covers 0 to 4 on the near sides, so (5, 5) stays white despite
  // its even sum.
  const QRgb hi = qRgb(0x33, 0x99, 0xFF), white = qRgb(255, 255, 255);
  EXPECT_EQ(img.pixel(0, 0), hi);
  EXPECT_EQ(img.pixel(1, 0), white);
  EXPECT_EQ(img.pixel(4, 4), hi);
  EXPECT_EQ(img.pixel(19, 15), hi);
  EXPECT_EQ(img.pixel(18, 15), white);
  EXPECT_EQ(img.pixel(6, 6), white);  // inside the frame
  EXPECT_EQ(img.pixel(5, 5), white);
}

TEST(Grid, HeaderEntriesAttachAtAPlaceOrAtTheEndAndAreKilledOnRemoval) {
  GridFixture f;
  f.grid->AttachColumnItem(new FakeHeaderItem("a", f.log));
  // Place 9 lies past the end, so b is appended; c then goes to the front. The order is c, a, b,
  // and index 2 is b.
  f.grid->AttachColumnItemAt(new FakeHeaderItem("b", f.log), 9);
  f.grid->AttachColumnItemAt(new FakeHeaderItem("c", f.log), 0);
  short n = 0;
  f.grid->GetNrOfHeaderColumnItems(&n);
  EXPECT_EQ(n, 3);
  I2DListHeaderItem* last = nullptr;
  f.grid->GetHeaderColumnItem(2, &last);
  f.grid->RemoveColumnItem(2);
  EXPECT_EQ(*f.log, QStringList{"header b KillItem"});
  f.grid->SetColumnHeaderHeight(24);
  f.grid->ShowColumnHeader(1);
  // The body begins below the 2 pixel frame and the 24 pixel header.
  EXPECT_EQ(f.grid->body()->y(), 26);
  EXPECT_EQ(f.grid->columnHeader()->geometry(), QRect(2, 2, f.grid->body()->width(), 24));
  EXPECT_FALSE(f.grid->columnHeader()->dragEnabled());
  f.grid->RemoveAllHeaderColumnItems();
  // The log was not emptied, so the three are b from before and now c and a.
  EXPECT_EQ(f.log->filter("KillItem").size(), 3);
}

TEST(Grid, RightButtonOnAnEmptyListTellsMinusOne) {
  GridFixture f;
  QTest::mouseClick(f.grid->body(), Qt::RightButton, {}, QPoint(20, 20));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.take().contains("rbutton -1"));
}

}  // namespace
}  // namespace grid_ctrl_test
}  // namespace veyra::controls::harrowgate
