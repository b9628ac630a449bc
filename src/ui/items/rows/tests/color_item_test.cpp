// The colour row: its hit tests, its designless colour through drops and the colour picker,
// its drag record on a real design (the remission method through the real simulation), its
// painting and its check control, on the recording list and in the real list.
#include <QCheckBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulation.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/display_colours.h"
#include "item_fixture.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_picker_fake.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"
#include "ui/items/rows/color_item.h"
#include "ui/items/rows/item_colours.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::items::test {
namespace color_item_test {
namespace {

namespace cmsg = color_msg;

// Drives the colour row through synthetic mouse events, drops and direct calls, and reads the
// results back from recorders: the dialog keeps its messages as "number w l" strings, and a
// started drag leaves its payloads in caught. Rows come from the factory and go on the recording
// list, except in the last test, where a real list takes over. The colour picker is shared by the
// process, so the fake a test installs is taken out again in TearDown. Swatch geometry is read
// after show(), and positions are given relative to the swatch, so tests hold wherever the row
// puts it.
class ColorRows : public ::testing::Test, public ItemFixture {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void TearDown() override { DllReleaseColorPicker(); }

  // The default width of 94 gives a swatch 90 pixels wide, which three shades divide without
  // remainder. The 2 and 1 passed here come back in the drag record as model number and package
  // number.
  CColorItem* make(IPattern* design = nullptr, short screen = 3, int width = 94) {
    auto* row = static_cast<CColorItem*>(CreateColorItem(25, &dialog, screen, 2, 1, design, 0, 0, 0, {}, {}));
    list->adopt(row, QRect(0, 0, width, 25));
    return row;
  }
  // Sets the colour alone and leaves the record's other fields at their defaults. The caller owns
  // the returned data.
  static QMimeData* screenData(float x, float y, float z) {
    drag::ScreenItemRecord r;
    r.x = x, r.y = y, r.z = z;
    return recordData(drag::kScreenItem, r);
  }
};

// Three shades on 90 pixels make cells of 30: offset 29 is still shade 0, 30 is the first pixel of
// shade 1 and 60 the first of shade 2. Positions outside are clamped to the nearest end, so -5
// gives 0 and 95 gives 2. At 29 and 89 the rounded variant stays in the same cell and never
// reaches a shade number of 3.
TEST_F(ColorRows, TheShadeUnderTheCursorDividesTheSwatchIntoEqualCells) {
  CColorItem* row = make();
  const unsigned int colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  ASSERT_EQ(row->SetShadeColors(3, colours), S_OK);
  show();
  const int left = row->swatch().left();
  ASSERT_EQ(row->swatch().width(), 90);
  struct Case {
    int x;
    bool rounded;
    int shade;
  } cases[] = {{0, false, 0},  {29, false, 0}, {30, false, 1}, {59, false, 1}, {60, false, 2},
               {95, false, 2}, {-5, false, 0}, {29, true, 0},  {89, true, 2}};
  // The offset and the flag are printed on failure, since the cases share one expectation.
  for (const Case& c : cases) EXPECT_EQ(row->shadeAt(left + c.x, c.rounded), c.shade) << c.x << c.rounded;
  // The dragged record carries the shade under the cursor.
  press(row, {left + 59, 10});
  // The pointer moves down and keeps its x, so press and drag both lie over offset 59, which is
  // shade 59 / 30 = 1, the green one.
  moveHeld(row, {left + 59, 20});
  drag::ScreenItemRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kColorItem));
  // Without a drag the lookup yields an empty array, and the assertion stops the test before the
  // copy reads from it.
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Color);
  EXPECT_EQ(r.shadeNumber, 1);
  EXPECT_EQ(r.shadeCount, 3);
  EXPECT_EQ(r.shadeColour, 0x00FF00u);
  // The id is taken from an interface pointer, so the cast has to name the same interface as the
  // row does; with several bases another cast may give another address.
  EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list)));
  EXPECT_EQ(r.itemId, 1u);
  EXPECT_EQ(r.modelNumber, 2);
  EXPECT_EQ(r.packageNumber, 1);
  EXPECT_EQ(r.screenNumber, 3);
}

// A 6 pixel row leaves fewer swatch pixels than there are shades, so a cell width in whole pixels
// would be 0 and must not be used as a divisor.
TEST_F(ColorRows, ASwatchNarrowerThanItsShadesAndBadShadeArraysAreHarmless) {
  CColorItem* row = make(nullptr, 0, 6);
  const unsigned int colours[] = {1, 2, 3};
  row->SetShadeColors(3, colours);
  show();
  EXPECT_EQ(row->shadeAt(row->swatch().left() + 1, false), 0);
  EXPECT_EQ(row->SetShadeColors(0, colours), E_INVALIDARG);
  EXPECT_EQ(row->SetShadeColors(2, nullptr), E_POINTER);
  // The two failed calls leave the three shades set before them in place.
  EXPECT_TRUE(row->multiShade());
  EXPECT_EQ(row->SetShadeCount(2), S_OK);
  EXPECT_FALSE(row->multiShade()) << "two shades show one colour";
}

// Each case drops one payload on a fresh row and checks three things separately: whether the
// dialog is told of the drop, whether it is told of a changed colour, and what the row's colour
// then is. Pictures and the screen combo's colour are passed on to the dialog but leave the row's
// colour at 0.
TEST_F(ColorRows, ADesignlessRowTakesTheColourOfWhatIsDropped) {
  struct Case {
    const char* what;
    std::function<QMimeData*()> data;
    int forwarded;
    bool changed;
    // Y alone is compared; the x, y and z of each coloured payload differ, so a mixed-up component
    // would show.
    float y;
  } cases[] = {
      {"a screen", [] { return screenData(10, 20, 30); }, 1, true, 20},
      {"a single colour",
       [] {
         drag::SingleColorRecord r;
         r.x = 5, r.y = 6, r.z = 7;
         return recordData(drag::kSingleColor, r);
       },
       1, true, 6},
      {"a colour-book entry",
       [] {
         drag::ColorBookItemRecord r;
         r.entry.x = 40, r.entry.y = 41, r.entry.z = 42;
         drag::writeText(r.entry.colourName, QStringLiteral("Ocean"));
         drag::writeText(r.entry.bookName, QStringLiteral("Fab 2"));
         return recordData(drag::kColorBookItem, r);
       },
       1, true, 41},
      {"a picture", [] { return recordData(drag::kPictureItem, drag::PictureItemRecord{}); }, 1, false, 0},
      {"the screen combo's colour", [] { return recordData(drag::kColorItem, drag::ScreenColorRecord{}); }, 1, false,
       0},
      {"a short screen record",
       [] {
         // At 63 bytes the data is too short for the record, so it may not be read as one: no drop
         // is told and the colour stays as it was.
         auto* d = new QMimeData;
         d->setData(drag::mimeType(drag::kScreenItem), QByteArray(63, 1));
         return d;
       },
       0, false, 0},
  };
  for (const Case& c : cases) {
    dialog.messages.clear();
    CColorItem* row = make();
    std::unique_ptr<QMimeData> data(c.data());
    // The action returned is the same for all payloads, even the short one, so it does not tell
    // whether a drop was used.
    EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, Qt::NoModifier), Qt::MoveAction) << c.what;
    EXPECT_EQ(dialog.of(item_msg::ItemDropped).size(), c.forwarded) << c.what;
    // The id comes from the row because each pass makes a new one.
    EXPECT_EQ(dialog.of(cmsg::ColourChanged),
              c.changed ? QStringList{QStringLiteral("1571 %1 0").arg(row->itemId())} : QStringList{})
        << c.what;
    float x = 0, y = 0, z = 0;
    row->GetXYZ(&x, &y, &z);
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
    row->KillItem();
  }
  // A colour-book entry also brings its colour and book names, which the row hands out in its key.
  // The payload is picked by position: entry 2 of the table has to stay the colour-book case.
  _ItemColorKey key;
  CColorItem* row = make();
  std::unique_ptr<QMimeData> data(cases[2].data());
  row->drop(data.get(), &host, {5, 5}, Qt::NoModifier);
  row->GetColorKey(&key);
  EXPECT_EQ(key.bstrName, QStringLiteral("Ocean"));
  EXPECT_EQ(key.bstrBook, QStringLiteral("Fab 2"));
}

TEST_F(ColorRows, TheDropRecordTellsTheRowAndTheHostMayChangeTheEffect) {
  CColorItem* row = make();
  _ListDropNotify seen;
  // The hook runs while drop() is still working, so writing through the action pointer changes
  // what drop() returns. The other fields are copied into seen for checking afterwards; the
  // pointer is not used again once the hook is done.
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number != item_msg::ItemDropped) return;
    seen = *reinterpret_cast<const _ListDropNotify*>(l);
    *seen.action = Qt::CopyAction;
  };
  std::unique_ptr<QMimeData> data(screenData(1, 2, 3));
  // In a row 25 pixels high y = 20 lies in the lower half, hence upperHalf 0 below. The copy
  // action returned is the one the hook wrote.
  EXPECT_EQ(row->drop(data.get(), &host, {5, 20}, Qt::AltModifier), Qt::CopyAction);
  EXPECT_EQ(seen.kind, drag::ItemKind_Color);
  EXPECT_EQ(seen.itemId, 1u);
  EXPECT_EQ(seen.upperHalf, 0);
  EXPECT_EQ(seen.list, static_cast<ICustomHarrowgateCtrl*>(list));
  // Locked, or from another program: nothing.
  dialog.messages.clear();
  // With no source widget the drop still answers with a move, while a locked row ignores it.
  // Messages are cleared once before both, so the empty check at the end covers the two cases.
  EXPECT_EQ(row->drop(data.get(), nullptr, {5, 5}, {}), Qt::MoveAction);
  row->LockItem(1);
  EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, {}), Qt::IgnoreAction);
  EXPECT_TRUE(dialog.of(item_msg::ItemDropped).isEmpty());
}

// Follows one row through the picker's whole cycle: a press on the mark makes the row the target
// and hands over its colour, the picker sends a colour back, a second press lets go, a double
// click takes hold again, and releasing the row's pointers ends it.
TEST_F(ColorRows, ThePickerTakesTheRowAsItsTargetAndGivesItColours) {
  auto picker = makeComObject<veyra::test::FakeColorPicker>();
  DllSetColorPicker(picker.Get());
  CColorItem* row = make();
  row->SetXYZ(30, 40, 50);
  row->SetPickerMarkShown(1);
  show();
  // Four pixels inside the swatch's corner lies on the picker mark, which answers because it was
  // switched on above.
  const QPoint mark = row->swatch().topLeft() + QPoint(4, 4);
  press(row, mark);
  release(row, mark);
  EXPECT_EQ(picker->target.Get(), static_cast<IColorPickTarget*>(row));
  // The order counts: the row becomes the target first and then gives the picker its present
  // colour.
  EXPECT_EQ(picker->calls, (QStringList{"SetPickTarget", "SetColorXYZ"}));
  EXPECT_FLOAT_EQ(picker->y, 40);
  EXPECT_TRUE(row->pickerActive());
  dialog.messages.clear();
  // Plays the part of the picker choosing a colour. The dialog hears of it just as it does after a
  // drop.
  picker->target->SetColorXYZ(1, 2, 3, QStringLiteral("Rose"), QStringLiteral("Fab"), 0);
  EXPECT_EQ(dialog.of(cmsg::ColourChanged), QStringList{"1571 1 0"});
  float x = 0, y = 0, z = 0;
  QString name, book;
  long property = 0;
  row->GetColorXYZ(&x, &y, &z, &name, &book, &property);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(name, QStringLiteral("Rose"));
  // Pressing the mark of the row that already holds the picker is the way to let it go.
  press(row, mark);
  EXPECT_EQ(picker->calls.last(), QStringLiteral("ReleasePickTarget"));
  EXPECT_FALSE(picker->target);
  EXPECT_FALSE(row->pickerActive());
  // A double click opens a hidden picker on the row.
  mouse(row, QEvent::MouseButtonDblClick, mark, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(picker->shown, 1);
  EXPECT_EQ(picker->target.Get(), static_cast<IColorPickTarget*>(row));
  EXPECT_EQ(dialog.of(cmsg::DoubleClick), QStringList{"1570 1 3"});
  // The fake holds the row as its target, so the row has to withdraw before it goes away;
  // otherwise the picker would keep pointing at it.
  row->ReleaseAllComPointer();
  EXPECT_FALSE(picker->target) << "the row lets the picker go";
}

// Presses and releases over the check control are told apart from those on the rest of the row by
// their position, although the events go to the row itself.
TEST_F(ColorRows, ClicksAndTheCheckBoxAreToldToTheDialog) {
  auto* row = static_cast<CColorItem*>(CreateColorItem(25, &dialog, 4, -1, 0, nullptr, 1, 1, 0, {}, {}));
  list->adopt(row, QRect(0, 0, 120, 25));
  show();
  // The check control is found by its object name, which stays the same whether it is a check box
  // or a toggle.
  auto* box = qobject_cast<QCheckBox*>(row->findChild<QWidget*>(QStringLiteral("17008")));
  ASSERT_TRUE(box);
  box->click();
  EXPECT_EQ(dialog.of(cmsg::CheckChanged), QStringList{"1567 1 1"});
  long state = 0;
  row->GetCheckState(&state);
  EXPECT_EQ(state, 1);
  const QPoint inCheck = box->geometry().center();
  press(row, inCheck);
  release(row, inCheck);
  press(row, {100, 12});
  release(row, {100, 12});
  press(row, {100, 12}, Qt::RightButton);
  // The five mouse actions give five messages in the order they were made. The pattern leaves out
  // 1567, the check change already tested above. The 4 is the row's screen number.
  EXPECT_EQ(dialog.messages.filter(QRegularExpression("^15(66|68|69|65) ")),
            (QStringList{"1566 1 1", "1569 1 4", "1568 1 4", "1569 1 4", "1565 0 4"}));
  // Two pictures make the check control a toggle.
  QPixmap on(16, 16), off(16, 16);
  on.fill(Qt::red), off.fill(Qt::blue);
  // This row is not adopted by the list, so the test has to kill it itself.
  IScrollContainerItem* toggled = CreateColorItem(25, &dialog, 1, -1, 0, nullptr, 1, 0, 0, on, off);
  EXPECT_TRUE(dynamic_cast<controls::flipmore::CFlipmoreCtrl*>(
      static_cast<CColorItem*>(toggled)->findChild<QWidget*>(QStringLiteral("17008"))));
  toggled->KillItem();
}

TEST_F(ColorRows, TheNameReadsWhiteOnDarkAndBlackOnLightColours) {
  struct Case {
    unsigned int grey;
    QColor text;
  } cases[] = {{128, Qt::white}, {129, Qt::black}};  // 30/59/11 of 128 is 12800
  for (const Case& c : cases) {
    CColorItem* row = make();
    // Multiplying by 0x010101 puts the grey in all three channels, 128 becoming 0x808080, so the
    // result does not depend on channel order. The weights add up to 100: 128 gives 12800 and is
    // still dark, 129 gives 12900 and is light.
    row->SetColor(c.grey * 0x010101u);
    EXPECT_EQ(contrastColour(row->singleColour()), c.text) << c.grey;
    row->KillItem();
  }
  CColorItem* row = make(nullptr, 7);
  // Colours hold red in the lowest byte, so 0x0000FF is painted as pure red.
  const unsigned int colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  row->SetShadeColors(3, colours);
  show();
  const QImage shot = row->grab().toImage();
  const QRect s = row->swatch();
  // Samples the middle of each 30 pixel cell: 15, 45 and 75.
  EXPECT_EQ(shot.pixelColor(s.left() + 15, s.bottom() - 2), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(s.left() + 45, s.bottom() - 2), QColor(0, 255, 0));
  EXPECT_EQ(shot.pixelColor(s.left() + 75, s.bottom() - 2), QColor(0, 0, 255));
  EXPECT_EQ(row->name(), QStringLiteral("7")) << "a designless row shows its number";
}

// Runs the same drag under both calculation methods and compares the colour in the record with one
// worked out here without the row.
TEST_F(ColorRows, OnADesignTheRowShowsTheScreenAndDragsItsShadesColour) {
  QTemporaryDir dir;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath("rows.vey"), {});
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  short screen = -1;
  // Takes the first screen with 3 to 256 shades: more than two so that the row counts as
  // multi-shade, and few enough for the swatch below. If none fits, screen stays -1 and the
  // assertion after the loop ends the test.
  for (unsigned short s = 1; s < 8 && screen < 0; ++s) {  // past the background
    unsigned short shades = 0;
    if (SUCCEEDED(info->GetNrOfShades(s, &shades)) && shades > 2 && shades <= 256) screen = short(s);
  }
  ASSERT_GE(screen, 0);
  QString name;
  info->GetName(static_cast<unsigned short>(screen), &name);
  for (_EOverlayCalcMethod method : {OverlayCalcMethod_AlphaBlend, OverlayCalcMethod_XYZ_Remission}) {
    // The simulation display modes calculate by remission.
    design->SetDisplayMode(method == OverlayCalcMethod_AlphaBlend ? DisplayMode_Normal : DisplayMode_OverlaySimulation,
                           0);
    _EOverlayCalcMethod now{};
    design->GetOverlayCalcMethod(&now);
    // The display mode is set before the row is made; without this check a mode that did not take
    // effect would let both passes test the same method.
    ASSERT_EQ(now, method);
    // If the border is 4 pixels as in the narrow row, the swatch is 516 wide and its middle is at
    // 258. At two whole pixels a shade that is 258 / 2 = 129, the shade number expected below.
    CColorItem* row = make(design.Get(), screen, 520);  // two pixels a shade
    show();
    (void)row->grab();  // laid out
    EXPECT_EQ(row->name(), name);
    EXPECT_TRUE(row->multiShade());
    const int x = row->swatch().left() + row->swatch().width() / 2;
    press(row, {x, 10});
    moveHeld(row, {x, 20});
    drag::ScreenItemRecord r;
    std::memcpy(&r, caught.payloads.value(drag::mimeType(drag::kColorItem)).constData(), sizeof r);
    EXPECT_EQ(r.design, drag::objectId(design.Get()));
    float expected[3] = {};
    if (method == OverlayCalcMethod_AlphaBlend) {
      GetXYZColorFromShadeNr(design.Get(), static_cast<unsigned short>(screen), r.shadeNumber, expected);
    } else {
      // The remission colour is built in steps: the screen's full colour goes into a halftone, the
      // halftone gives the Lab value at the dragged shade, and that is converted back to XYZ.
      ICOMSimulation* simulation = DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
      ASSERT_TRUE(simulation) << "the simulation library is loaded";
      float full[3];
      info->GetXYZColor(static_cast<unsigned short>(screen), &full[0], &full[1], &full[2]);
      ComPtr<ICOMHalftone> halftone;
      simulation->createHalftone(halftone.ReleaseAndGetAddressOf());
      halftone->setXYZ(full);
      float lab[3];
      // The call takes the address of a pointer; it points at lab, so the result is read from
      // there.
      float* out = lab;
      halftone->toCIELab(r.shadeNumber, &out);
      simulation->destroyHalftone(halftone.Get());
      LabToXYZ(lab, expected);
    }
    EXPECT_NEAR(r.x, expected[0], 1e-4) << method;
    EXPECT_EQ(r.shadeNumber, 129);
    EXPECT_NEAR(r.y, expected[1], 1e-4) << method;
    EXPECT_NEAR(r.z, expected[2], 1e-4) << method;
    // The drag's source answers for the design and the list its record names.
    ComPtr<IPattern> resolved;
    // The record carries ids, not pointers, so a drop target asks the source widget to turn the
    // design's id back into the object.
    EXPECT_EQ(drag::dragObject(row, r.design, resolved), S_OK);
    EXPECT_EQ(resolved.Get(), design.Get());
    // The row gives up its pointers and is killed within each pass, so no row still refers to the
    // design when it is destroyed at the end.
    row->ReleaseAllComPointer();
    row->KillItem();
    settle();
  }
  design->Destroy();
}

// The picker focus belongs to the list as a whole: once one row has it, a press on another row
// moves the picker there, even off the mark.
TEST_F(ColorRows, InTheRealListThePickerFocusIsTheLists) {
  auto picker = makeComObject<veyra::test::FakeColorPicker>();
  DllSetColorPicker(picker.Get());
  auto* real = new controls::harrowgate::CHarrowgateCtrl(&host);
  real->setGeometry(0, 0, 200, 100);
  IScrollContainerItem* a = CreateColorItem(25, &dialog, 0, -1, 0, nullptr, 0, 0, 0, {}, {});
  IScrollContainerItem* b = CreateColorItem(25, &dialog, 1, -1, 0, nullptr, 0, 0, 0, {}, {});
  ASSERT_EQ(real->AddItem(a, 1), S_OK);
  ASSERT_EQ(real->AddItem(b, 1), S_OK);
  static_cast<CColorItem*>(b)->SetPickerMarkShown(1);
  show();
  auto* bw = static_cast<CColorItem*>(b);
  press(bw, bw->swatch().topLeft() + QPoint(4, 4));
  short focus = 0;
  real->get_ColorFocus(&focus);
  // The focus is told as the number of the row, here the second one added.
  EXPECT_EQ(focus, 2);
  // With a colour focus in the list, a press on any row hands the picker on.
  auto* aw = static_cast<CColorItem*>(a);
  // Row a never had its mark switched on and the press lies away from the swatch's corner, so the
  // picker can have come over through the list's focus alone.
  press(aw, {100, 12});
  EXPECT_EQ(picker->target.Get(), static_cast<IColorPickTarget*>(aw));
  a->ReleaseAllComPointer();
  b->ReleaseAllComPointer();
}

}  // namespace
}  // namespace color_item_test
}  // namespace veyra::items::test
