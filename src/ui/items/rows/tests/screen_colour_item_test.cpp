// The screen colour row on a real design: which drags it takes (a decision table over built
// payloads with the row as the drag's source), the background lock, the plain mesh's cross,
// the lower text, the keys, the clicks and its drag record.
#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <cstring>

#include "framework/observer_impl.h"
#include "funclib/design_utils/model_queries.h"
#include "screen_rows_fixture.h"
#include "settings/managers/color_model_manager.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items::test {
namespace screen_colour_item_test {
namespace {

using ScreenColourRows = ScreenRowsTest;

drag::ScreenColorRecord screenColour(int kind, short screen, std::uint64_t design) {
  drag::ScreenColorRecord r;
  r.kind = kind;
  r.screenNumber = screen;
  r.design = design;
  r.itemId = 99;
  return r;
}

// Payload names: the source's kind and screen, or another format.
enum Payload { Ordinary, Cmyk, PlainMesh, Background, Designless, Single, Screen, Book };

QMimeData* payload(Payload p, std::uint64_t design) {
  using namespace drag;
  switch (p) {
    case Ordinary: return recordData(kScreenColorItem, screenColour(ItemKind_ScreenColor, kBook, design));
    case Cmyk: return recordData(kScreenColorItem, screenColour(ItemKind_ScreenColor, kMagenta, design));
    case PlainMesh:
      return recordData(kPlainMeshScreenColorItem, screenColour(ItemKind_PlainMeshScreenColor, kPlainMesh, design));
    case Background: return recordData(kBgScreenColorItem, screenColour(ItemKind_BgScreenColor, kBackground, design));
    case Designless: return recordData(kScreenColorItem, screenColour(ItemKind_ScreenColor, kMagenta, 0));
    case Single: return recordData(kSingleColor, SingleColorRecord{});
    case Screen: return recordData(kScreenItem, ScreenItemRecord{});
    case Book: return recordData(kColorBookItem, ColorBookItemRecord{});
  }
  return nullptr;
}

TEST_F(ScreenColourRows, TakeDragsByVariantCmykAndCopyOnly) {
  // Targets: an ordinary screen, a CMYK screen, the background, the plain mesh.
  const short targets[] = {kBook, kCyan, kBackground, kPlainMesh};
  struct Case {
    Payload payload;
    int moved[4];   // taken by each target, the row taking moves and copies
    int copied[4];  // taken by each target made copy-only
  };
  const Case cases[] = {
      {Ordinary, {1, 0, 0, 1}, {1, 1, 0, 1}},   {Cmyk, {0, 1, 0, 0}, {1, 1, 0, 1}},
      {PlainMesh, {1, 0, 0, 0}, {1, 1, 0, 1}},  {Background, {1, 1, 0, 1}, {1, 1, 0, 1}},
      {Designless, {1, 1, 0, 1}, {1, 1, 0, 1}}, {Single, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {Screen, {0, 0, 0, 0}, {1, 1, 0, 0}},     {Book, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  std::vector<CScreenColorItem*> made;
  for (short s : targets) made.push_back(colourRow(s));
  const std::uint64_t id = drag::objectId(design.Get());
  for (const Case& c : cases) {
    std::unique_ptr<QMimeData> data(payload(c.payload, id));
    for (std::size_t t = 0; t < made.size(); ++t) {
      CScreenColorItem* row = made[t];
      row->SetDropable(1, 0);
      EXPECT_EQ(row->takesDrop(data.get(), row), c.moved[t] != 0) << "payload " << c.payload << " target " << t;
      row->SetDropable(1, 1);
      EXPECT_EQ(row->takesDrop(data.get(), row), c.copied[t] != 0) << "payload " << c.payload << " target " << t;
      // Disabled, not droppable or in a locked colorway: nothing.
      row->SetEnableItem(0);
      EXPECT_FALSE(row->takesDrop(data.get(), row));
      row->SetEnableItem(1);
      colorway()->SetLockColorway(1);
      EXPECT_FALSE(row->takesDrop(data.get(), row));
      colorway()->SetLockColorway(0);
      row->SetDropable(0, 0);
      EXPECT_FALSE(row->takesDrop(data.get(), row));
      row->SetDropable(1, 0);
    }
  }
  // A payload from another process (no source) is never taken.
  std::unique_ptr<QMimeData> single(payload(Single, id));
  EXPECT_FALSE(made[0]->takesDrop(single.get(), nullptr));
  EXPECT_TRUE(shownErrors().empty());
}

TEST_F(ScreenColourRows, ADropTellsEachPayloadWithTheRowsKindButNotItsOwnMove) {
  CScreenColorItem* row = colourRow(kPlainMesh);
  CScreenColorItem* other = colourRow(kBook);
  std::vector<int> kinds;
  dialog.hook = [&](int number, std::uintptr_t w, std::intptr_t l) {
    if (number != item_msg::ItemDropped) return;
    kinds.push_back(reinterpret_cast<const _ListDropNotify*>(l)->kind * 100 + *reinterpret_cast<const int*>(w));
  };
  // A single colour on the plain mesh is told with the plain mesh's kind (12).
  std::unique_ptr<QMimeData> single(payload(Single, 0));
  EXPECT_EQ(row->drop(single.get(), row, {5, 5}, {}), Qt::MoveAction);
  EXPECT_EQ(kinds, (std::vector<int>{1208}));
  kinds.clear();
  // The row's own screen colour moved onto itself is not told; copied, it is; the same item
  // id from another list is another row.
  unsigned ownId = 0;
  other->GetItemID(&ownId);
  drag::ScreenColorRecord own = screenColour(drag::ItemKind_ScreenColor, kBook, drag::objectId(design.Get()));
  own.itemId = ownId;
  own.list = drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list));
  std::unique_ptr<QMimeData> data(recordData(drag::kScreenColorItem, own));
  EXPECT_EQ(other->drop(data.get(), other, {5, 5}, {}), Qt::MoveAction);
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(other->drop(data.get(), other, {5, 5}, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(kinds, (std::vector<int>{1010}));
  own.list = 12345;
  std::unique_ptr<QMimeData> foreign(recordData(drag::kScreenColorItem, own));
  EXPECT_EQ(other->drop(foreign.get(), other, {5, 5}, {}), Qt::MoveAction);
  EXPECT_EQ(kinds, (std::vector<int>{1010, 1010}));
  // Alt gives no exchange: a move.
  kinds.clear();
  EXPECT_EQ(other->drop(single.get(), other, {5, 5}, Qt::AltModifier), Qt::MoveAction);
  // Refused payloads drop nothing.
  std::unique_ptr<QMimeData> book(payload(Book, 0));
  EXPECT_EQ(other->drop(book.get(), other, {5, 5}, {}), Qt::IgnoreAction);
  EXPECT_EQ(kinds, (std::vector<int>{1008}));
}

TEST_F(ScreenColourRows, TheBackgroundIsHeldOnInOverlayAndUnderSwitchedOnCmykScreens) {
  struct Case {
    _EDisplayMode mode;
    bool cmykOn;
    bool locked;
  };
  const Case cases[] = {
      {DisplayMode_Density, true, false}, {DisplayMode_Normal, false, false},
      {DisplayMode_Normal, true, true},   {DisplayMode_NormalSimulation, true, true},
      {DisplayMode_Overlay, false, true}, {DisplayMode_OverlaySimulation, false, true},
      {DisplayMode_Dotsize, true, false},
  };
  CScreenColorItem* row = colourRow(kBackground);
  for (const Case& c : cases) {
    setToggle(kCyan, c.cmykOn);
    setToggle(kMagenta, false);
    setToggle(kBackground, false);
    row->SetMainToggleState(0);
    design->SetDisplayMode(DisplayMode_Flat, 1);
    design->SetDisplayMode(c.mode, 1);
    long locked = 0, state = 0;
    row->IsMainToggleLocked(&locked);
    row->GetMainToggleState(&state);
    _ESelectStatus status = SelectStatus_Off;
    char found = 0;
    colours()->GetToggleStatusForScreen(kBackground, 0, &status, &found);
    EXPECT_EQ(locked != 0, c.locked) << c.mode << " " << c.cmykOn;
    EXPECT_EQ(state != 0, c.locked) << c.mode << " " << c.cmykOn;
    EXPECT_EQ(status == SelectStatus_On, c.locked) << c.mode << " " << c.cmykOn;
  }
  EXPECT_EQ(shownErrors(), std::vector<int>{});
}

TEST_F(ScreenColourRows, ThePlainMeshIsCrossedWhereItsColourDoesNotShow) {
  CScreenColorItem* mesh = colourRow(kPlainMesh);
  EXPECT_EQ(mesh->itemKind(), drag::ItemKind_PlainMeshScreenColor);
  QString name;
  mesh->GetUpperText(&name);
  EXPECT_EQ(name, QStringLiteral("Plain mesh"));
  struct Case {
    _EDisplayMode mode;
    bool crossed;  // with CMYK screens in the design
  };
  for (const Case c :
       {Case{DisplayMode_Normal, true}, Case{DisplayMode_NormalSimulation, true}, Case{DisplayMode_Density, true},
        Case{DisplayMode_Dotsize, true}, Case{DisplayMode_Overlay, false}, Case{DisplayMode_Flat, false}}) {
    design->SetDisplayMode(c.mode, 1);
    mesh->SetPlainMesh(1);
    EXPECT_EQ(mesh->crossed(), c.crossed) << c.mode;
  }
  // Without CMYK screens only the density and dot-size displays cross it.
  QTemporaryDir other;
  ComPtr<IPattern> plain = veyra::test::buildDesign(other.filePath("plain.vey"), {});
  ComPtr<IColorInfo> plainInfo;
  plain->GetColorInfo(plainInfo.ReleaseAndGetAddressOf());
  ComPtr<IColorwayHeader> header;
  plainInfo->GetColorwayHeader(0, header.ReleaseAndGetAddressOf());
  header->SetBlotch(1, 0);
  unsigned short count = 0;
  char blotch = 0;
  header->GetNrOfScreens(&count, &blotch);
  auto* row =
      adopt<CScreenColorItem>(CreateScreenColorItem(35, &dialog, 0, 0, plain.Get(), short(count - 1), 0, 1, 1, 1, 1));
  for (const Case c : {Case{DisplayMode_Normal, false}, Case{DisplayMode_Density, true}}) {
    plain->SetDisplayMode(c.mode, 1);
    row->SetPlainMesh(1);
    EXPECT_EQ(row->crossed(), c.crossed) << c.mode;
  }
  kill(rows.back());
  header.Reset();
  plainInfo.Reset();
  plain->Destroy();
  // A plain-mesh row has no toggles and no toggle rectangles.
  QRect edit(1, 1, 1, 1), main(1, 1, 1, 1);
  mesh->GetEditToggleRect(&edit);
  mesh->GetMainToggleRect(&main);
  EXPECT_FALSE(mesh->editToggle());
  EXPECT_FALSE(mesh->mainToggle());
  EXPECT_TRUE(edit.isEmpty());
  EXPECT_TRUE(main.isEmpty());
}

TEST_F(ScreenColourRows, TheLowerTextNamesTheBookOrGivesTheValuesInTheColourModel) {
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  CScreenColorItem* book = colourRow(kBook);
  QString lower;
  book->GetLowerText(&lower);
  EXPECT_EQ(lower, QStringLiteral("Fab 2:Ocean"));
  EXPECT_EQ(book->toolTip(), lower);
  EXPECT_EQ(book->shownLowerText(), lower);
  // Too narrow for the book: the colour's name alone.
  CScreenColorItem* narrow = colourRow(kBook, 0, 110);
  show();
  EXPECT_EQ(narrow->shownLowerText(), QStringLiteral("Ocean"));
  CScreenColorItem* cyan = colourRow(kCyan);
  cyan->GetLowerText(&lower);
  EXPECT_TRUE(lower.startsWith(QStringLiteral("L: "))) << lower.toStdString();
  EXPECT_TRUE(cyan->toolTip().isEmpty());
  // The model manager's change reaches the row.
  GColorModelManager::Instance()->SetColorModel(ColorModel_RGB);
  cyan->GetLowerText(&lower);
  EXPECT_TRUE(lower.startsWith(QStringLiteral("R: "))) << lower.toStdString();
  GColorModelManager::Instance()->SetColorModel(ColorModel_LCH);
  cyan->GetLowerText(&lower);
  EXPECT_TRUE(lower.contains(QStringLiteral("C: "))) << lower.toStdString();
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  // A colour set by the owner gets its texts at once.
  cyan->SetColor(20, 20, 20, QStringLiteral("Red"), QStringLiteral("PANTONE TC"), 0);
  cyan->GetLowerText(&lower);
  EXPECT_EQ(lower, QStringLiteral("PANTONE:Red"));
  EXPECT_TRUE(shownErrors().empty());
}

// Colour values have no short form: in a row too narrow for them they are drawn smaller and
// whole, centred between the text area and the colour field (they were cut on both sides).
TEST_F(ScreenColourRows, ColourValuesWiderThanTheirRoomAreDrawnWholeInASmallerFont) {
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  constexpr int width = 240;  // as wide as in the docked colour information
  CScreenColorItem* row = colourRow(kCyan, 0, width);
  show();
  const QImage image = row->grab().toImage();
  const int left = 44, fieldLeft = width - 52, h = image.height();
  int first = width, last = -1;
  for (int y = 18; y < h - 4; ++y)
    for (int x = left + 2; x < fieldLeft; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  EXPECT_GT(first, left + 2);
  EXPECT_LT(last, fieldLeft - 1);
  EXPECT_GT(last - first, (fieldLeft - left) / 2) << "the values are drawn";
}

void key(QWidget* w, int k, bool repeat = false) {
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeat);
  QCoreApplication::sendEvent(w, &e);
}

TEST_F(ScreenColourRows, KeysToggleTheLettersByVariantOnFirstPressOnly) {
  CScreenColorItem* plain = colourRow(kCyan);
  CScreenColorItem* mesh = colourRow(kPlainMesh);
  CScreenColorItem* bg = colourRow(kBackground);
  long before = 0;
  plain->GetCompressed(&before);
  key(plain, Qt::Key_C);
  key(plain, Qt::Key_C, true);  // held down
  key(plain, Qt::Key_M);
  key(plain, Qt::Key_M, true);
  EXPECT_EQ(take(dialog.messages), (QStringList{QStringLiteral("1490 %1 4").arg(before ? 0 : 1), "1492 1 4"}));
  // The plain mesh: neither C nor M; Delete with kind 12.
  int deleted = 0;
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == screen_colour_msg::DeleteKey) deleted = reinterpret_cast<const DeleteRequest*>(l)->kind;
  };
  key(mesh, Qt::Key_C);
  key(mesh, Qt::Key_M);
  key(mesh, Qt::Key_Delete);
  const QStringList told = take(dialog.messages);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith("1475 6 "));
  EXPECT_EQ(deleted, drag::ItemKind_PlainMeshScreenColor);
  // The background: no Delete, and C only with a background structure (the test design has none).
  key(bg, Qt::Key_Delete);
  key(bg, Qt::Key_C);
  key(bg, Qt::Key_M);
  EXPECT_EQ(take(dialog.messages), QStringList{"1492 1 0"});
  // Locked or in add-display mode: nothing.
  plain->LockItem(1);
  key(plain, Qt::Key_M);
  plain->LockItem(0);
  plain->SetAddDisplayMode(1);
  key(plain, Qt::Key_M);
  EXPECT_TRUE(dialog.messages.isEmpty());
}

TEST_F(ScreenColourRows, AVirtualScreenIgnoresCButTakesMAndDelete) {
  // The second package's screen seen in the main package is virtual there.
  ASSERT_TRUE(IsScreenVirtual(design.Get(), 0, kSecond));
  CScreenColorItem* row = colourRow(kSecond, 0);
  ASSERT_TRUE(row->isVirtual());
  key(row, Qt::Key_C);
  key(row, Qt::Key_M);
  key(row, Qt::Key_Delete);
  QStringList m = take(dialog.messages);
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m[0], "1492 1 3");
  EXPECT_TRUE(m[1].startsWith("1475 3 "));
}

TEST_F(ScreenColourRows, ClicksTogglesAndTheFieldTellTheirScreen) {
  CScreenColorItem* row = colourRow(kCyan);
  show();
  (void)row->grab();
  press(row, row->textArea().center());
  release(row, row->textArea().center());
  mouse(row, QEvent::MouseButtonDblClick, row->textArea().center(), Qt::LeftButton, Qt::LeftButton);
  press(row, row->textArea().center(), Qt::RightButton);
  release(row, row->textArea().center(), Qt::RightButton);
  QRect told;
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == screen_colour_msg::MiddleDoubleClick) told = *reinterpret_cast<const QRect*>(l);
  };
  mouse(row, QEvent::MouseButtonDblClick, row->textArea().center(), Qt::MiddleButton, Qt::MiddleButton);
  unsigned id = 0;
  row->GetItemID(&id);
  const QStringList m = take(dialog.messages);
  ASSERT_EQ(m.size(), 4);
  EXPECT_EQ(m.mid(0, 3), (QStringList{"1484 0 4", "1487 4 0", QStringLiteral("1488 4 %1").arg(id)}));
  EXPECT_TRUE(m[3].startsWith("1494 4 "));
  // The text area in global coordinates, between the main toggle and the colour field.
  EXPECT_EQ(told.left(), row->mapToGlobal(QPoint(44, 0)).x());
  EXPECT_EQ(told.right(), row->colourField()->mapToGlobal(QPoint(0, 0)).x() - 1);
  // The toggles' presses with their state.
  for (auto* t : {row->editToggle(), row->mainToggle()}) {
    ASSERT_TRUE(t);
    long state = 0;
    t->get_State(&state);
    t->mouseButtonDown().fire(1);
    t->mouseButtonDown().fire(2);  // only button 1 tells
    EXPECT_EQ(take(dialog.messages),
              QStringList{QStringLiteral("%1 %2 4").arg(t == row->editToggle() ? 1485 : 1486).arg(state)});
  }
  // The field's colour change comes as X, Y, Z.
  std::array<float, 3> xyz{};
  dialog.hook = [&](int number, std::uintptr_t w, std::intptr_t) {
    if (number == screen_colour_msg::ColourChanged) std::memcpy(xyz.data(), reinterpret_cast<const float*>(w), 12);
  };
  static_cast<ICustomSingleColor*>(row->colourField())->SetColorXYZ(30, 40, 50);
  row->colourField()->colorChanged().fire(0);
  EXPECT_NEAR(xyz[0], 30, 0.01);
  EXPECT_NEAR(xyz[2], 50, 0.01);
  // Disabled or locked: no click tells.
  take(dialog.messages);
  row->SetEnableItem(0);
  press(row, row->textArea().center());
  row->SetEnableItem(1);
  row->LockItem(1);
  press(row, row->textArea().center());
  row->mainToggle()->mouseButtonDown().fire(1);
  EXPECT_TRUE(dialog.messages.isEmpty());
}

TEST_F(ScreenColourRows, TheDragRecordCarriesTheScreenInItsVariantsFormat) {
  for (short s : {kBook, kBackground, kPlainMesh}) {
    CScreenColorItem* row = colourRow(s);
    show();
    const QPoint at = row->textArea().center() + QPoint(0, 8);
    press(row, at);
    moveHeld(row, at + QPoint(20, 0));
    release(row, at + QPoint(20, 0));
    const char* format = s == kBackground  ? drag::kBgScreenColorItem
                         : s == kPlainMesh ? drag::kPlainMeshScreenColorItem
                                           : drag::kScreenColorItem;
    const QByteArray bytes = caught.payloads.value(drag::mimeType(format));
    ASSERT_EQ(bytes.size(), qsizetype(sizeof(drag::ScreenColorRecord))) << s;
    drag::ScreenColorRecord r;
    std::memcpy(&r, bytes.constData(), sizeof r);
    EXPECT_EQ(r.screenNumber, s);
    EXPECT_EQ(r.kind, row->itemKind());
    EXPECT_EQ(r.background, s == kBackground);
    EXPECT_EQ(r.plainMesh, s == kPlainMesh);
    EXPECT_EQ(r.design, drag::objectId(design.Get()));
    EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list)));
    kill(rows.back());
  }
}

TEST_F(ScreenColourRows, ReleasingTwiceLeavesTheRowDeafOnce) {
  CScreenColorItem* row = colourRow(kPlainMesh);
  design->SetDisplayMode(DisplayMode_Density, 1);
  row->SetPlainMesh(1);
  ASSERT_TRUE(row->crossed());
  rows.back()->ReleaseAllComPointer();
  EXPECT_EQ(rows.back()->ReleaseAllComPointer(), S_OK);
  GColorModelManager::Instance()->SetColorModel(ColorModel_RGB);
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  design->SetDisplayMode(DisplayMode_Overlay, 1);
  EXPECT_TRUE(shownErrors().empty());
}

// A sink that ends the row during the design's delivery and lets the deferred deletion run.
class RowEnder : public CObserverEmbedded<RowEnder> {
 public:
  RowEnder() : CObserverEmbedded<RowEnder>(true) {}
  IScrollContainerItem* row_ = nullptr;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override {
    if (!row_) return S_OK;
    row_->ReleaseAllComPointer();
    row_->KillItem();
    row_ = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return S_OK;
  }
};

TEST_F(ScreenColourRows, ARowEndedWhileTheDesignInformsIsNeitherToldNorReleased) {
  // The ender observes before the row: the delivery holds both, the ender deletes the row
  // before its turn.
  RowEnder ender;
  ender.AddObserverTo(design.Get(), 0);
  colourRow(kBackground);
  ender.row_ = rows.back();
  rows.pop_back();
  design->SetDisplayMode(DisplayMode_Overlay, 1);
  EXPECT_FALSE(ender.row_);
  design->SetDisplayMode(DisplayMode_Normal, 1);
  ender.RemoveObserverFrom(design.Get(), 1);
  EXPECT_TRUE(shownErrors().empty());
}

}  // namespace
}  // namespace screen_colour_item_test
}  // namespace veyra::items::test
