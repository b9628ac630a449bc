// The colour-view manager and its views on a real database: one window per set (type and name
// compared), renames and deletes followed, the search window reused until closed, views ending
// on Destroy and at ReleaseAllInterfaces; and the colour clipboard's names and card.
#include "funclib/colour_conversion/colour_space.h"
#include "swatchery_fixture.h"
#include "ui/colourbooks/color_clipboard.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace veyra::swatchery::test {
namespace {

// Titles come out in the order of views(), so first() belongs to views()[0]. The static_cast
// relies on each view in the manager's list being a CColorView.
QStringList windowTitles(const CColorViewManager* m) {
  QStringList out;
  for (const ComPtr<IColorView>& v : m->views()) out << static_cast<CColorView*>(v.Get())->window()->windowTitle();
  return out;
}

TEST_F(BooksTest, OneWindowPerSetComparingTypeAndName) {
  book(QStringLiteral("X"), 3);
  // The card shares the book's name but holds 2 colours instead of 3, so the entry counts further
  // down tell which of the two sets a window loaded.
  book(QStringLiteral("X"), 2, ColorSetType_Card);
  makeManager();
  ASSERT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("X")), S_OK);
  ASSERT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("X")), S_OK);
  ASSERT_EQ(mgr()->views().size(), 1u) << "the open window comes forward, nothing reloads";
  ASSERT_EQ(manager->OpenColorSet(ColorSetType_Card, QStringLiteral("X")), S_OK);
  ASSERT_EQ(mgr()->views().size(), 2u) << "a card of the book's name has a window of its own";
  EXPECT_EQ(windowOf(mgr()->views()[0].Get())->entries().size(), 3u);
  EXPECT_EQ(windowOf(mgr()->views()[1].Get())->entries().size(), 2u);
  ComPtr<IColorView> open;
  // The lookup goes by type and name: with the card type it must hand back the second view,
  // although the first one also shows a set called X. The raw pointers are compared, so it has to
  // be the very same object.
  ASSERT_EQ(manager->IsColorSetOpen(ColorSetType_Card, QStringLiteral("X"), open.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(open.Get(), mgr()->views()[1].Get());

  // Renaming the card reloads its window only, under the new name; the database keeps it.
  ASSERT_EQ(manager->RenameColorSet(ColorSetType_Card, QStringLiteral("X"), QStringLiteral("Y")), S_OK);
  // The renamed card keeps its place in the list; index 0 is still the book and index 1 still the
  // card.
  EXPECT_EQ(windowOf(mgr()->views()[0].Get())->setName(), QStringLiteral("X"));
  EXPECT_EQ(windowOf(mgr()->views()[1].Get())->setName(), QStringLiteral("Y"));
  // q() puts one row on each line, so X twice means that neither row was renamed. From here on the
  // name Y exists only in the card's window, which is why the delete that follows asks for Y.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name FROM colorsets ORDER BY colorset_id")), QStringLiteral("X\nX"));
  // Deleting a card closes its windows and leaves the database.
  ASSERT_EQ(manager->DeleteColorSet(ColorSetType_Card, QStringLiteral("Y")), S_OK);
  // The views are counted only after settle(); nothing is claimed about the list straight after
  // the delete returns.
  settle();
  ASSERT_EQ(mgr()->views().size(), 1u);
  // Both rows remain, the book's and the card's, so deleting a card has no effect on the table.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("2"));
  // Renaming the book renames it in the database and its window follows.
  ASSERT_EQ(manager->RenameColorSet(ColorSetType_Book, QStringLiteral("X"), QStringLiteral("Z")), S_OK);
  // Only the start of the title is compared. The count of 3 shows that the window still holds the
  // book's colours after taking the new name.
  EXPECT_TRUE(windowTitles(mgr()).first().startsWith(QStringLiteral("Colour book - Z  (Colours: 3 )")))
      << windowTitles(mgr()).first().toStdString();
  // The delete has to use Z, because for a book both the window and the database row have moved to
  // the new name.
  ASSERT_EQ(manager->DeleteColorSet(ColorSetType_Book, QStringLiteral("Z")), S_OK);
  settle();
  EXPECT_TRUE(mgr()->views().empty());
  // A book's delete does remove its row. The one row left is the card's, whose stored type is 1.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_type FROM colorsets")), QStringLiteral("1")) << "the card stays";
}

TEST_F(BooksTest, CardsCreateAndDuplicateNothingAndListsKeepOrder) {
  makeManager();
  // For cards both calls answer S_OK and write no row. Duplicating K therefore succeeds although
  // no K is in the database.
  EXPECT_EQ(manager->CreateNewColorSet(ColorSetType_Card, QStringLiteral("K")), S_OK);
  EXPECT_EQ(manager->DuplicateColorSet(ColorSetType_Card, QStringLiteral("K"), QStringLiteral("L")), S_OK);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0"));
  // The same call with the book type is a real one. B stays without colours, while A is filled
  // with two by the fixture and A2 is made from A.
  ASSERT_EQ(manager->CreateNewColorSet(ColorSetType_Book, QStringLiteral("B")), S_OK);
  book(QStringLiteral("A"), 2);
  ASSERT_EQ(manager->DuplicateColorSet(ColorSetType_Book, QStringLiteral("A"), QStringLiteral("A2")), S_OK);
  EXPECT_TRUE(mgr()->views().empty()) << "creating and duplicating open no window";
  // The count starts at -1 so that the 0 expected below can only come from the call.
  int n = -1;
  QList<_structColor> found;
  // An empty list of sets is not an error and does not stand for all sets: the answer is S_OK with
  // a count of 0.
  ASSERT_EQ(manager->GetSearchedColorsOfColorSets(ColorSetType_Book, {}, QStringLiteral("%"), 0, &n, &found), S_OK);
  EXPECT_EQ(n, 0);
  // A2 and A each hold one C2, and the empty name between them adds nothing, so the count is 2.
  // The results follow the caller's list, A2 before A, which is neither the order in which the
  // books were made nor the alphabetical one.
  ASSERT_EQ(
      manager->GetSearchedColorsOfColorSets(ColorSetType_Book, {QStringLiteral("A2"), QString(), QStringLiteral("A")},
                                            QStringLiteral("C2"), 0, &n, &found),
      S_OK);
  // This must stop the test on a wrong count, since the next two checks index the list.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found[0].bstrColorSetName, QStringLiteral("A2"));
  EXPECT_EQ(found[1].bstrColorSetName, QStringLiteral("A"));
  // A pointer value that is not null and is never followed: finding null afterwards proves that
  // the call wrote to it. A null out pointer is accepted as well.
  IPrinterMgr* printers = reinterpret_cast<IPrinterMgr*>(1);
  EXPECT_EQ(manager->GetPrinterMgr(nullptr), S_OK);
  EXPECT_EQ(manager->GetPrinterMgr(&printers), S_OK);
  EXPECT_EQ(printers, nullptr);
}

TEST_F(BooksTest, SearchWindowIsReusedUntilClosed) {
  makeManager();
  QList<_structColor> colours(4);
  for (int i = 0; i < 4; ++i) colours[i].dblY = 10 + i;
  // The last argument chooses the window: 1 asks for the shared search window, 0 for a separate
  // one.
  ASSERT_EQ(manager->OpenColorView(QStringLiteral("Found"), colours, 5, 5, 1), S_OK);
  // A plain pointer that holds no reference. It serves to compare identity and to reach the window
  // while the view is open, and must not be followed once the window is closed.
  IColorView* first = mgr()->searchView();
  ASSERT_TRUE(first);
  // Two colours in place of four: the reused window has to replace its entries, not append to
  // them, so 2 is expected and not 6.
  ASSERT_EQ(manager->OpenColorView(QStringLiteral("Found again"), colours.mid(0, 2), 5, 5, 1), S_OK);
  EXPECT_EQ(mgr()->searchView(), first);
  EXPECT_EQ(mgr()->views().size(), 1u);
  CColorViewDialog* w = windowOf(first);
  EXPECT_EQ(w->entries().size(), 2u);
  // A view opened from a list of colours has no set behind it, hence read only and without a set
  // name; the caption given by the caller starts the title instead.
  EXPECT_TRUE(w->readOnly());
  EXPECT_TRUE(w->setName().isEmpty());
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Found again  "))) << w->windowTitle().toStdString();
  // Closed by the user: the view ends and leaves the manager's list.
  w->closeWindow();
  settle();
  EXPECT_TRUE(mgr()->views().empty());
  EXPECT_EQ(mgr()->searchView(), nullptr);
  ASSERT_EQ(manager->OpenColorView(QStringLiteral("Found"), colours, 5, 5, 1), S_OK);
  // Only the existence of a new view is checked. Comparing it with first would prove nothing,
  // because a new object may get the address of a released one.
  EXPECT_NE(mgr()->searchView(), nullptr);
  ASSERT_EQ(manager->OpenColorView(QStringLiteral("Plain"), colours, 5, 5, 0), S_OK);
  EXPECT_EQ(mgr()->views().size(), 2u) << "without the flag every call opens a window";
  // The setting reaches the search window that is already open and takes away its means of
  // closing. The window opened without the flag does not count as the search window.
  ASSERT_EQ(manager->EnableSysToolbarForSearchWindow(0), S_OK);
  EXPECT_FALSE(windowOf(mgr()->searchView())->closeEnabled());
}

TEST_F(BooksTest, ReleaseAllInterfacesEndsEveryView) {
  book(QStringLiteral("A"), 1);
  book(QStringLiteral("B"), 1);
  makeManager();
  manager->OpenColorSet(ColorSetType_Book, QStringLiteral("A"));
  manager->OpenColorSet(ColorSetType_Book, QStringLiteral("B"));
  // Third in the list, after the books A and B, so the indexes 0 and 1 used below are the two
  // books. An empty list of colours is enough to open a search window.
  manager->OpenColorView(QStringLiteral("Found"), {}, 5, 5, 1);
  // A QPointer turns null when its object is destroyed, so the check below tells a deleted window
  // from one that is merely hidden.
  QPointer<CColorViewDialog> a = windowOf(mgr()->views()[0].Get());
  // This reference keeps B's view alive beyond the release, so that its methods can still be
  // called when its window and its manager are gone.
  ComPtr<IColorView> held = mgr()->views()[1];
  ASSERT_EQ(manager->ReleaseAllInterfaces(), S_OK);
  settle();
  EXPECT_TRUE(mgr()->views().empty());
  EXPECT_EQ(mgr()->searchView(), nullptr);
  EXPECT_TRUE(a.isNull()) << "the windows are gone";
  // Starts at 1 so that the 0 expected afterwards shows that the ended view still fills in its
  // answers.
  char isSet = 1;
  QString name;
  EXPECT_EQ(held->GetViewProperties(&name, &isSet), S_OK);
  EXPECT_EQ(isSet, 0);
  ComPtr<IColorView> none;
  EXPECT_EQ(held->IsColorSetOpen(ColorSetType_Book, QStringLiteral("A"), none.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(none.Get(), nullptr) << "a view without a manager";
  // The view that was held goes first and the manager after it.
  held = nullptr;
  manager = nullptr;
}

TEST_F(BooksTest, AFailingOpenLeavesNoWindow) {
  makeManager();
  // Counted after the manager is made, so the comparison at the end sees only what the failing
  // open leaves behind.
  const auto before = QApplication::topLevelWidgets().size();
  // The database out of reach: loading fails after the view and its window were made.
  ASSERT_EQ(recSet->SetConnection(veyra::test::sqliteConnection(QStringLiteral("/nonexistent/folder/db.sqlite"))),
            S_OK);
  // SetConnection accepts the unusable path with S_OK; the failure shows only when the set is
  // loaded, and it must come back to the caller as E_FAIL.
  EXPECT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("Any")), E_FAIL);
  settle();
  EXPECT_TRUE(mgr()->views().empty());
  // topLevelWidgets() lists hidden windows too, so a window that was made but never shown would be
  // noticed here.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST(ClipboardNames, OriginStaysVisible) {
  prepareProcess();
  _structColor c;
  c.dblX = 41.24, c.dblY = 21.26, c.dblZ = 1.93;
  struct Case {
    const char *set, *name, *stored;
  };
  // A set name is put in front with a colon, and an empty one adds nothing. A colour that already
  // comes from the clipboard keeps its name: B:A1 does not become Clipboard:B:A1, so copying it
  // again does not pile up prefixes.
  const Case cases[] = {{"B", "A1", "B:A1"}, {"", "Rose", "Rose"}, {"Clipboard", "B:A1", "B:A1"}};
  for (const Case& k : cases) {
    c.bstrColorSetName = QString::fromLatin1(k.set);
    c.bstrColorName = QString::fromLatin1(k.name);
    EXPECT_EQ(clipboardName(c), QString::fromLatin1(k.stored)) << k.stored;
  }
  // Without a name the Lab values take its place, with two decimals and still behind the set's
  // prefix. The expected text is worked out from the same XYZ, so these floats must stay equal to
  // the values put into c above.
  c.bstrColorName.clear();
  c.bstrColorSetName = QStringLiteral("B");
  const float xyz[3] = {41.24f, 21.26f, 1.93f};
  float lab[3];
  XYZToLab(xyz, lab);
  EXPECT_EQ(
      clipboardName(c),
      QStringLiteral("B:L: %1  a: %2  b: %3").arg(lab[0], 0, 'f', 2).arg(lab[1], 0, 'f', 2).arg(lab[2], 0, 'f', 2));
}

TEST_F(BooksTest, ClipboardStoresInItsCardAndShowsIt) {
  ComPtr<IColorClipboard> clipboard;
  ASSERT_EQ(createInstance<IColorClipboard>(GUID::parse("{BCCE90F4-321C-4763-8EBE-BA3C11802CB2}"),
                                            clipboard.ReleaseAndGetAddressOf()),
            S_OK);
  // A null printer manager is accepted, and this call is what creates the card's row and the
  // window. It has to come before window() is used.
  ASSERT_EQ(clipboard->SetPrinterMgr(nullptr), S_OK) << "the card and the hidden window";
  auto* c = static_cast<CColorClipboard*>(clipboard.Get());
  ASSERT_TRUE(c->window());
  EXPECT_FALSE(c->window()->isVisible());
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name, colorset_type FROM colorsets")), QStringLiteral("Clipboard|1"));
  // A null colour answers S_OK and adds nothing: the window holds exactly one entry after the real
  // colour that follows.
  EXPECT_EQ(clipboard->AddColor(nullptr), S_OK);
  _structColor one;
  one.bstrColorSetName = QStringLiteral("B");
  one.bstrColorName = QStringLiteral("A1");
  one.dblY = 50;
  ASSERT_EQ(clipboard->AddColor(&one), S_OK);
  // AddColor writes back into the caller's structure. The stored name, the card's name and the new
  // id replace what was passed in, so the origin B survives only inside the name.
  EXPECT_EQ(one.bstrColorName, QStringLiteral("B:A1"));
  EXPECT_EQ(one.bstrColorSetName, QStringLiteral("Clipboard"));
  EXPECT_GT(one.lngID, 0);
  EXPECT_EQ(c->window()->entries().size(), 1u) << "added to the open window directly";
  std::vector<_structColor> more(3);
  for (int i = 0; i < 3; ++i) more[std::size_t(i)].bstrColorName = QStringLiteral("M%1").arg(i);
  // This entry already belongs to the clipboard and repeats a name stored before. It is stored as
  // a second B:A1, since equal names are not merged: 1 + 3 gives 4 entries.
  more[2].bstrColorSetName = QStringLiteral("Clipboard");
  more[2].bstrColorName = QStringLiteral("B:A1");
  ASSERT_EQ(clipboard->AddColors(3, more.data()), S_OK);
  EXPECT_EQ(c->window()->entries().size(), 4u);
  EXPECT_EQ(q(QStringLiteral("SELECT color_name FROM colors ORDER BY color_id")), QStringLiteral("B:A1\nM0\nM1\nB:A1"));
  ASSERT_EQ(clipboard->ShowWindow(1), S_OK);
  EXPECT_TRUE(c->window()->isVisible());
  EXPECT_TRUE(c->window()->windowTitle().startsWith(QStringLiteral("Clipboard  (Colours: 4 )")))
      << c->window()->windowTitle().toStdString();
  // Closing only hides it; shown again it is the same window with the same colours.
  QPointer<CColorViewDialog> w = c->window();
  w->closeWindow();
  settle();
  // Closing a search window ends its view, but this window has to survive. The test stops here
  // otherwise, as w is used again below.
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(clipboard->ShowWindow(1), S_OK);
  EXPECT_EQ(c->window(), w.data());
  EXPECT_EQ(w->entries().size(), 4u);
  // A count of 0 makes the null array acceptable.
  EXPECT_EQ(clipboard->AddColors(0, nullptr), S_OK);
}

}  // namespace
}  // namespace veyra::swatchery::test
