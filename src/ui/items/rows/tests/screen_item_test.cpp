// The screen row on a real design: the display loaded from the design by variant, which drags
// it takes, the colour key its drops leave, the edit-shade and short-key messages, and the XYZ
// its drag carries under both overlay methods (the remission method through the real
// simulation's halftone).
#include <QKeyEvent>
#include <cstring>

#include "framework/interfaces/simulation.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/display_colours.h"
#include "screen_rows_fixture.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items::test {
namespace screen_item_test {
namespace {

using ScreenRows = ScreenRowsTest;

// The display hands its colours over in a block that the caller must free, so they are copied into
// a vector before CoTaskMemFree. A negative count is taken as none. With no colours c may stay
// null, which is fine for both the empty copy and the free.
std::vector<unsigned int> coloursOf(controls::tintwell::CTintwellCtl* d) {
  short n = 0;
  unsigned int* c = nullptr;
  d->GetColorArray(&n, &c);
  std::vector<unsigned int> v(c, c + std::max<short>(n, 0));
  CoTaskMemFree(c);
  return v;
}

// One row of each variant is made from the same design, and its display is compared with what the
// design itself answers: the shade table for the ordinary screen, the current colorway's colour
// for the plain mesh.
TEST_F(ScreenRows, TheDisplayIsLoadedByVariant) {
  CScreenItem* cyan = screenRow(kCyan);
  CScreenItem* mesh = screenRow(kPlainMesh);
  CScreenItem* bg = screenRow(kBackground);
  EXPECT_EQ(cyan->itemKind(), drag::ItemKind_Screen);
  EXPECT_EQ(mesh->itemKind(), drag::ItemKind_PlainMeshScreen);
  EXPECT_EQ(bg->itemKind(), drag::ItemKind_BgScreen);
  // The shades of the screen; the plain mesh's two equal entries give one colour.
  int count = 0;
  unsigned int* table = nullptr;
  GetRGBArrayFromScreenNr(design.Get(), kCyan, 0, &count, &table);
  EXPECT_EQ(coloursOf(cyan->display()), std::vector<unsigned int>(table, table + count));
  CoTaskMemFree(table);
  ComPtr<IBaseColor> blotch;
  colours()->GetColor(kPlainMesh, blotch.ReleaseAndGetAddressOf());
  unsigned int rgb = 0;
  blotch->GetRGBColor(&rgb);
  EXPECT_EQ(coloursOf(mesh->display()), std::vector<unsigned int>{rgb});
  QString name;
  mesh->display()->get_ScreenName(&name);
  EXPECT_EQ(name, QStringLiteral("Plain mesh"));
  long flag = 0;
  mesh->display()->get_PlainMesh(&flag);
  EXPECT_EQ(flag, 1);
  bg->display()->get_BGScreen(&flag);
  EXPECT_EQ(flag, 1);
  // Toggles by variant.
  EXPECT_TRUE(cyan->editToggle() && cyan->mainToggle());
  EXPECT_TRUE(!bg->editToggle() && bg->mainToggle());
  EXPECT_TRUE(!mesh->editToggle() && !mesh->mainToggle());
  // Starts as a 1 by 1 rectangle, which is not empty, so the first isEmpty shows that the row
  // wrote to it for a toggle it does not have.
  QRect r(1, 1, 1, 1);
  bg->GetEditToggleRect(&r);
  EXPECT_TRUE(r.isEmpty());
  mesh->GetMainToggleRect(&r);
  EXPECT_TRUE(r.isEmpty());
  // The interfaces of the display come through the row.
  ComPtr<ICostumTintwellCtl> custom;
  EXPECT_EQ(queryInterface(static_cast<IScrollContainerItem*>(cyan), custom.ReleaseAndGetAddressOf()), S_OK);
  // Both sides go through ICostumTintwellCtl before they become void*. An object with several
  // bases has a different address for each, so comparing with the plain display pointer could fail
  // for the same object.
  EXPECT_EQ(static_cast<void*>(custom.Get()), static_cast<void*>(static_cast<ICostumTintwellCtl*>(cyan->display())));
  EXPECT_TRUE(shownErrors().empty());
}

// The marks, the protection and the edit shade are written to the design before screenRow makes
// the row. What the display then reports can only have come from loading, not from a later change
// event.
TEST_F(ScreenRows, MarksAndProtectionComeFromTheDesign) {
  int shades = 0;
  char* held = nullptr;
  // Called only to learn how many shades the screen has. SetMark and SetProtect take one entry for
  // each shade, so both vectors below get this size; the array returned is freed unread.
  screens->GetMark(kCyan, 0, &shades, &held);
  CoTaskMemFree(held);
  ASSERT_GT(shades, 3);
  // Two patterns tell the display's two answers apart. With each shade marked, on and whole are
  // both set; with shade 1 alone protected, on is set and whole is not.
  std::vector<char> all(shades, 1), some(shades, 0);
  some[1] = 1;
  ASSERT_EQ(screens->SetMark(kCyan, 0, int(all.size()), all.data(), 0), S_OK);
  ASSERT_EQ(screens->SetShowMark(kCyan, 1, 0), S_OK);
  ASSERT_EQ(screens->SetProtect(kCyan, 0, int(some.size()), some.data()), S_OK);
  ASSERT_EQ(screens->SetShowProtect(kCyan, 1), S_OK);
  ASSERT_EQ(design->SetScreenL08Value(0, kCyan, 7, 0), S_OK);
  CScreenItem* row = screenRow(kCyan);
  char on = 0, whole = 0;
  row->display()->GetMark(&on, &whole);
  EXPECT_TRUE(on && whole);
  row->display()->GetProtect(&on, &whole);
  EXPECT_TRUE(on && !whole);
  EXPECT_EQ(row->display()->protectArea(), some);
  char shade = 0;
  row->GetEditShade(&shade);
  EXPECT_EQ(shade, 7);
}

TEST_F(ScreenRows, AScreenWithoutAModelInThePackageLoadsNothing) {
  // Screen 1 of the main package has no model in the second package.
  CScreenItem* row = screenRow(kBook, 1);
  // A screen without a model is no error for the row: its display stays without colours and no
  // error is shown.
  EXPECT_TRUE(coloursOf(row->display()).empty());
  EXPECT_TRUE(shownErrors().empty());
}

// Checks which rows pass a new edit shade and a short key on to the dialog. take empties the
// message list as it returns it, so each check sees only what was sent since the one before.
TEST_F(ScreenRows, EditShadeAndShortKeysByVariant) {
  CScreenItem* cyan = screenRow(kCyan);
  CScreenItem* bg = screenRow(kBackground);
  CScreenItem* mesh = screenRow(kPlainMesh);
  EditShadeRecord told;
  // The first message parameter is the address of the record. It is copied while the hook runs, so
  // the checks below do not depend on how long the sender keeps it.
  dialog.hook = [&](int number, std::uintptr_t w, std::intptr_t) {
    if (number == screen_msg::EditShade) told = *reinterpret_cast<const EditShadeRecord*>(w);
  };
  // 0x105 is 261; the dialog must be told 5, what is left after the high byte is dropped.
  cyan->SetEditShade(0x105);  // the low byte
  EXPECT_EQ(take(dialog.messages).size(), 1);
  EXPECT_EQ(told.screen, kCyan);
  EXPECT_EQ(told.shade, 5);
  EXPECT_EQ(told.keyPressed, 0);
  // Three ways to stay silent: the background, the plain mesh, and an ordinary screen in
  // add-display mode. The one empty list after them covers all three.
  bg->SetEditShade(5);
  mesh->SetEditShade(5);
  cyan->SetAddDisplayMode(1);
  cyan->SetEditShade(6);
  EXPECT_TRUE(take(dialog.messages).isEmpty());
  cyan->SetAddDisplayMode(0);
  // The halftone key (T) only on an ordinary screen; Delete on the plain mesh with kind 3.
  int kind = 0;
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == screen_msg::DeleteKey) kind = reinterpret_cast<const DeleteRequest*>(l)->kind;
  };
  // The rows are sent T in the order mesh, background, cyan, and just one message may come of it:
  // 1542 with screen 4, which is cyan.
  for (CScreenItem* row : {mesh, bg, cyan}) {
    QKeyEvent t(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier);
    QCoreApplication::sendEvent(row->display(), &t);
  }
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(bg->display(), &del);
  QCoreApplication::sendEvent(mesh->display(), &del);
  const QStringList m = take(dialog.messages);
  ASSERT_EQ(m.size(), 2) << m.join(" | ").toStdString();
  EXPECT_EQ(m[0], "1542 4 0");
  // Only the start is compared, because the last number of this message is the address of the
  // DeleteRequest and changes from run to run. The hook has read the kind through that address.
  EXPECT_TRUE(m[1].startsWith("1475 6 "));
  EXPECT_EQ(kind, drag::ItemKind_PlainMeshScreen);
}

// Runs each payload against each kind of row, with the second flag of SetDropable off (moved) and
// on (copied), and then with the colorway locked, where nothing may be taken.
TEST_F(ScreenRows, TakeDragsByVariantAndFormat) {
  const short targets[] = {kBook, kCyan, kBackground, kPlainMesh};
  // The entries of moved and copied follow the order of targets: book, cyan, background, plain
  // mesh. The magenta case has moved {0, 1, 0, 0}, so only cyan takes it, and copied {1, 1, 0, 1},
  // so only the background refuses. A new target needs a new column in both arrays. kind and
  // screen fill the record only for the three screen formats.
  struct Case {
    const char* format;
    int kind;
    short screen;
    int moved[4];
    int copied[4];
  };
  using namespace drag;
  const Case cases[] = {
      {kScreenItem, ItemKind_Screen, kBook, {1, 0, 0, 1}, {1, 1, 0, 1}},
      {kScreenItem, ItemKind_Screen, kMagenta, {0, 1, 0, 0}, {1, 1, 0, 1}},
      {kPlainMeshScreenItem, ItemKind_PlainMeshScreen, kPlainMesh, {1, 0, 0, 0}, {1, 1, 0, 1}},
      {kBgScreenItem, ItemKind_BgScreen, kBackground, {1, 1, 0, 1}, {1, 1, 0, 1}},
      {kScreenColorItem, ItemKind_ScreenColor, kBook, {0, 0, 0, 0}, {1, 1, 0, 0}},
      {kSingleColor, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {kColorSetItem, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {kColorBookItem, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  std::vector<CScreenItem*> made;
  for (short s : targets) made.push_back(screenRow(s));
  for (const Case& c : cases) {
    std::unique_ptr<QMimeData> data(new QMimeData);
    // A std::string makes the comparisons below look at the text of the format names; two char
    // pointers would be compared by address.
    const std::string f = c.format;
    if (f == kScreenItem || f == kPlainMeshScreenItem || f == kBgScreenItem) {
      ScreenItemRecord r;
      r.kind = c.kind, r.screenNumber = c.screen, r.design = objectId(design.Get()), r.itemId = 99;
      writeDragRecord(data.get(), c.format, r);
    } else if (f == kScreenColorItem) {
      writeDragRecord(data.get(), c.format, ScreenColorRecord{});
    } else if (f == kSingleColor) {
      writeDragRecord(data.get(), c.format, SingleColorRecord{});
    } else if (f == kColorSetItem) {
      writeDragRecord(data.get(), c.format, ColorEntryRecord{});
    } else {
      writeDragRecord(data.get(), c.format, ColorBookItemRecord{});
    }
    for (std::size_t t = 0; t < made.size(); ++t) {
      made[t]->SetDropable(1, 0);
      EXPECT_EQ(made[t]->takesDrop(data.get(), made[t]), c.moved[t] != 0) << c.format << " " << c.screen << " " << t;
      made[t]->SetDropable(1, 1);
      EXPECT_EQ(made[t]->takesDrop(data.get(), made[t]), c.copied[t] != 0) << c.format << " " << c.screen << " " << t;
      // The rows serve all the cases, so each round sets its flags again and takes the lock off
      // before the next row is asked. A lock left on would make the following rows refuse
      // everything.
      made[t]->SetDropable(1, 0);
      colorway()->SetLockColorway(1);
      EXPECT_FALSE(made[t]->takesDrop(data.get(), made[t]));
      colorway()->SetLockColorway(0);
    }
  }
}

// The two drops build on each other: the first leaves a name, a book and property 3 in the key,
// and the screen drop must keep the name while it clears the book and sets the property to 0. With
// a fresh row the second half would prove nothing.
TEST_F(ScreenRows, AColourBookDropSetsTheKeyAndAScreenDropClearsItsBook) {
  CScreenItem* row = screenRow(kCyan);
  drag::ColorEntryRecord entry;
  drag::writeText(entry.colourName, QStringLiteral("Blue"));
  drag::writeText(entry.bookName, QStringLiteral("Book B"));
  entry.properties = 3;
  std::unique_ptr<QMimeData> book(recordData(drag::kColorSetItem, entry));
  EXPECT_EQ(row->drop(book.get(), row, {60, 5}, {}), Qt::MoveAction);
  _ItemColorKey key;
  row->GetColorKey(&key);
  EXPECT_EQ(key.bstrName, QStringLiteral("Blue"));
  EXPECT_EQ(key.bstrBook, QStringLiteral("Book B"));
  EXPECT_EQ(key.property, 3);
  drag::ScreenItemRecord screen;
  screen.screenNumber = kMagenta;
  screen.design = drag::objectId(design.Get());
  screen.itemId = 77;
  std::unique_ptr<QMimeData> data(recordData(drag::kScreenItem, screen));
  EXPECT_EQ(row->drop(data.get(), row, {60, 5}, {}), Qt::MoveAction);
  row->GetColorKey(&key);
  EXPECT_EQ(key.bstrName, QStringLiteral("Blue"));
  EXPECT_TRUE(key.bstrBook.isEmpty());
  EXPECT_EQ(key.property, 0);
  // Each of the two drops is told to the dialog by one ItemDropped.
  const QStringList dropped = dialog.of(item_msg::ItemDropped);
  EXPECT_EQ(dropped.size(), 2);
}

// What the halftone calculator makes of xyz at a density.
std::array<float, 3> halftoneXYZ(const float xyz[3], unsigned char density) {
  ICOMSimulation* simulation = DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
  // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
  // value. Without a simulation the test is already marked as failed, and the three zeros returned
  // let it run on without a null pointer.
  EXPECT_TRUE(simulation) << "the simulation library is loaded";
  if (!simulation) return {};
  ComPtr<ICOMHalftone> halftone;
  simulation->createHalftone(halftone.ReleaseAndGetAddressOf());
  float colour[3] = {xyz[0], xyz[1], xyz[2]};
  halftone->setXYZ(colour);
  float lab[3];
  // toCIELab takes the address of a pointer. out points at lab, so the result is written there,
  // and LabToXYZ turns it back into the XYZ form the drag record uses.
  float* out = lab;
  halftone->toCIELab(density, &out);
  simulation->destroyHalftone(halftone.Get());
  std::array<float, 3> v{};
  LabToXYZ(lab, v.data());
  return v;
}

// Four passes, two methods by two screens. Each makes its own row after the display mode is set,
// drags it with the mouse and works out the expected XYZ apart from the row, by the route that
// fits the method.
TEST_F(ScreenRows, TheDragCarriesTheShadesXYZUnderBothOverlayMethods) {
  for (_EOverlayCalcMethod method : {OverlayCalcMethod_AlphaBlend, OverlayCalcMethod_XYZ_Remission}) {
    design->SetDisplayMode(method == OverlayCalcMethod_AlphaBlend ? DisplayMode_Normal : DisplayMode_OverlaySimulation,
                           1);
    for (short s : {kCyan, kPlainMesh}) {
      // Cleared for each pass; otherwise a drag that never started would be checked against the
      // payload of the pass before.
      caught = {};
      CScreenItem* row = screenRow(s);
      show();
      (void)row->grab();
      // A press on the display's bar and a move with the button held drag the row.
      auto* d = row->display();
      const QPoint at(d->width() / 2, d->height() / 2);
      press(d, at);
      moveHeld(d, at + QPoint(1, 0));
      moveHeld(d, at + QPoint(20, 0));
      release(d, at + QPoint(20, 0));
      const char* format = s == kPlainMesh ? drag::kPlainMeshScreenItem : drag::kScreenItem;
      const QByteArray bytes = caught.payloads.value(drag::mimeType(format));
      // The size is checked before memcpy reads a whole record from the bytes. The assertion ends
      // the test on a missing payload, which would be an empty array.
      ASSERT_EQ(bytes.size(), qsizetype(sizeof(drag::ScreenItemRecord))) << method << " " << s;
      drag::ScreenItemRecord r;
      std::memcpy(&r, bytes.constData(), sizeof r);
      EXPECT_EQ(r.screenNumber, s);
      EXPECT_EQ(r.kind, row->itemKind());
      float expected[3] = {};
      if (s == kPlainMesh) {
        EXPECT_EQ(r.shadeCount, 1);
        float blotch[3] = {};
        colours()->GetXYZColor(kPlainMesh, &blotch[0], &blotch[1], &blotch[2]);
        if (method == OverlayCalcMethod_AlphaBlend) {
          std::copy(blotch, blotch + 3, expected);
        } else {
          const auto v = halftoneXYZ(blotch, 255);  // one shade: full density
          std::copy(v.begin(), v.end(), expected);
        }
      } else if (method == OverlayCalcMethod_AlphaBlend) {
        // The shade number comes from the dragged record, so the test does not fix which shade is
        // dragged, only that the XYZ belongs to it.
        GetXYZColorFromShadeNr(design.Get(), static_cast<unsigned short>(s), r.shadeNumber, expected);
      } else {
        // The remission method starts from the screen's full colour and uses the shade number as
        // the density. The plain mesh has a single shade and so takes 255.
        float full[3];
        screens->GetXYZColor(static_cast<unsigned short>(s), &full[0], &full[1], &full[2]);
        const auto v = halftoneXYZ(full, static_cast<unsigned char>(r.shadeNumber));
        std::copy(v.begin(), v.end(), expected);
      }
      // Reads y and z by stepping on from x, so the three must stay next to each other and in this
      // order in the record.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR((&r.x)[i], expected[i], 1e-3) << method << " " << s << " " << i;
      // adopt put this pass's row at the end of the list, so back() is the row just dragged. It is
      // gone before the next pass changes the display mode.
      kill(rows.back());
    }
  }
  EXPECT_TRUE(shownErrors().empty());
}

// Fires the events of the display and the toggles by hand and compares the whole message list, so
// order counts as well. Most carry the event's value and then screen 4; 0x123 appears as 291, its
// decimal form.
TEST_F(ScreenRows, TheDisplaysAndTogglesEventsAreTold) {
  CScreenItem* row = screenRow(kCyan);
  auto* d = row->display();
  d->protectChanged().fire(1, kCyan);
  d->markAreaChanged().fire(kCyan);
  d->compressionChanged().fire(1, kCyan);
  d->lButtonDoubleClicked().fire(0x123, kCyan);
  d->updateEditShade().fire(4, kCyan);
  d->overlayProtectionChanged().fire(1, kCyan);
  d->focusChanged().fire(1, kCyan);
  row->mainToggle()->mouseButtonDown().fire(3);
  row->editToggle()->stateChanged().fire(1);
  // The main toggle's message carries the toggle's state and not the 3 that was fired, so the
  // state is asked for here and put into the expected text.
  long main = 0;
  row->mainToggle()->get_State(&main);
  EXPECT_EQ(take(dialog.messages),
            (QStringList{"1528 1 4", "1525 4 0", "1529 1 4", "1530 291 4", "1539 4 4", "1541 1 4", "1524 1 4",
                         QStringLiteral("1537 %1 4").arg(main), "1533 1 4"}));
  // In add-display mode only focus and right clicks tell; locked, nothing.
  row->SetAddDisplayMode(1);
  // protectChanged was told above but is silent in this mode, so only the focus and the right
  // click appear.
  d->protectChanged().fire(1, kCyan);
  d->focusChanged().fire(1, kCyan);
  d->rButtonClicked().fire(7, kCyan);
  EXPECT_EQ(take(dialog.messages), (QStringList{"1524 1 4", "1531 7 4"}));
  // Add-display mode is switched off before the lock is set, so the silence that follows is due to
  // the lock alone.
  row->SetAddDisplayMode(0);
  row->LockItem(1);
  d->focusChanged().fire(1, kCyan);
  d->rButtonClicked().fire(7, kCyan);
  d->mouseLeave().fire(kCyan);
  EXPECT_TRUE(dialog.messages.isEmpty());
}

}  // namespace
}  // namespace screen_item_test
}  // namespace veyra::items::test
