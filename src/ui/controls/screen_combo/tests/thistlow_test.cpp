// The screen combo on a real design (screens 0 to 6 of the first package, a picture, a
// second package): the selection rules and their events, the drop-down's rows, place and
// height, the painted face, the design's events, drops, and drags onto the real trash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "framework/drag_formats.h"
#include "framework/error_display_hook.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/trash.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/qstring_print.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_combo/combo_messages.h"
#include "ui/controls/screen_combo/drop_down.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/items/rows/color_item.h"
#include "ui/items/rows/item.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::controls::thistlow::test {
namespace thistlow_test {
namespace {

// The number of screens in the first package, numbered 0 to 6. The colours table in sevenScreens
// is indexed up to this number minus one, so raising it needs another colour there as well.
constexpr int kScreens = 7;

// Tops up the built design rather than making one from nothing. The loop starts at the count the
// package already has, so a design built with two screens would get numbers 2 to 6, and the first
// two colours would go unused.
ComPtr<IPattern> sevenScreens(const QString& path) {
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IImageModelContainer> first;
  d->GetImageModelContainer(0, first.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  first->GetNrOfScreens(&n, 0);
  const unsigned int colours[] = {0x202020, 0xC0C0C0, 0x2080C0, 0x40A040, 0x8040C0, 0xE0C040, 0x602010};
  for (; n < kScreens; ++n) {
    ComPtr<IBaseColor> base;
    // The checks here are EXPECT and not ASSERT because a fatal assertion returns without a value,
    // which does not compile in a function that returns the design.
    EXPECT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), S_OK);
    base->SetRGBColor(colours[n]);
    EXPECT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, CMYKProperty_None, 0),
              S_OK);
  }
  return d;
}

// The returned pointer is a temporary at most call sites, as in screens(d)->SetName(...). It holds
// the interface until the end of that full expression, so a raw pointer taken from it must not be
// kept.
ComPtr<IScreenInfo> screens(IPattern* d) {
  ComPtr<IScreenInfo> s;
  d->GetScreenInfo(s.ReleaseAndGetAddressOf());
  return s;
}

// Each test gets its own design, host window and combo. What the combo does is checked through two
// records: its events as strings in events, in the order raised, and the error numbers it shows in
// shown().
class ScreenCombo : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the process is prepared before a SetUp builds
  // a design.
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The lambda captures nothing and reaches its list through the static shown(). That list
    // outlives a single test, so it is cleared right after, and the former display is kept for
    // TearDown to put back.
    previousDisplay = setErrorRecordDisplay([](const _QVComError& r) { shown().push_back(r.inErrNumber); });
    shown().clear();
    design = sevenScreens(dir.filePath("combo.vey"));
    host.resize(300, 120);
    ASSERT_EQ(createControl(CLSID_ThistlowCtrl, &host, iid_of<IThistlowCtrl>(), reinterpret_cast<void**>(&combo)),
              S_OK);
    // The tests need members that are not on the interface, such as dropDown and enterDrag. The
    // downcast holds only as long as the class id above creates a CThistlowCtrl.
    widget = static_cast<CThistlowCtrl*>(combo);
    widget->setGeometry(10, 10, 160, 24);
    ASSERT_EQ(queryInterface(combo, custom.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(custom->SetPattern(design.Get()), S_OK);
    // The handlers are connected after SetPattern, so events raised while the design is being set
    // are not recorded.
    widget->itemSelected().connect([this](short n) { events << QStringLiteral("ItemSelected(%1)").arg(n); });
    widget->addItem().connect([this](short n) { events << QStringLiteral("AddItem(%1)").arg(n); });
    widget->removeItem().connect([this](short n) { events << QStringLiteral("RemoveItem(%1)").arg(n); });
    widget->startDragging().connect(
        [this](int id, int kind) { events << QStringLiteral("StartDragging(%1, %2)").arg(id).arg(kind); });
    widget->stopDragging().connect(
        [this](int id, int kind) { events << QStringLiteral("StopDragging(%1, %2)").arg(id).arg(kind); });
    widget->killFocus().connect([this] { events << QStringLiteral("KillFocus"); });
  }
  void TearDown() override {
    // The runner is set through a static function and so outlasts the test that set it. The tests'
    // runners capture local variables by reference, so it must be gone before the next test can
    // start a drag.
    CThistlowCtrl::setDragRunner(nullptr);
    DllReleaseTrash();
    // TearDown also runs when an assertion in SetUp has failed, possibly before the combo existed,
    // hence the check.
    if (combo) combo->ReleaseAllInterfaces();
    setErrorRecordDisplay(previousDisplay);
  }

  static std::vector<int>& shown() {
    static std::vector<int> s;
    return s;
  }
  // Hands over the events and leaves the list empty, so each expectation covers only what happened
  // since the previous call. A forgotten take makes the next comparison see older events too.
  QStringList take() { return std::exchange(events, {}); }
  // processEvents does not by itself carry out deleteLater here, where no event loop runs, so
  // deferred deletions are sent explicitly. Repeating the pair lets messages posted while handling
  // earlier ones arrive as well, up to three deep.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Adds the screens and drops the events this raises. The last one added ends up selected: after
  // fill({1, 2}) the selection is 2. A failing ASSERT leaves only this function, not the test that
  // called it.
  void fill(std::initializer_list<unsigned short> list) {
    for (unsigned short s : list) ASSERT_EQ(combo->AddScreen(s), S_OK);
    take();
  }
  // Reads the rows from the drop-down by position, so the result shows their order, with -1 for
  // the picture, and does not rely on the combo's own counts.
  std::vector<short> entries() const {
    std::vector<short> out;
    for (int i = 0; i < widget->dropDown()->itemCount(); ++i) out.push_back(widget->dropDown()->numberAt(i));
    return out;
  }
  // The combo's answer is -2 when nothing is selected; 0 is a real screen number, the background.
  short selection() const {
    short n = 0;
    combo->GetCurSelControlNr(&n);
    return n;
  }
  QImage grabFace() {
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
    // The image has the widget's size and a pixel ratio of 1, so the widget's coordinates can be
    // used directly as pixel positions in it.
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    return image;
  }
  // Delivers the event at once, before returning, and bypasses the window system. As in real Qt
  // events, held includes the button for a press, leaves it out for a release, and a move has
  // NoButton as its button.
  static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  // Both points suit the 160 by 24 combo of SetUp: its text part spans x 2 to 145 and its button
  // 145 to 158, so 20 and 152 fall inside them. Another size needs other points.
  QPoint onText() const { return {20, 12}; }
  QPoint onButton() const { return {152, 12}; }

  // Declared first and therefore destroyed last, so the design, whose file lies in this directory,
  // is released before the directory is removed.
  QTemporaryDir dir;
  ErrorRecordDisplay previousDisplay = nullptr;
  ComPtr<IPattern> design;
  QWidget host;
  IThistlowCtrl* combo = nullptr;
  CThistlowCtrl* widget = nullptr;
  ComPtr<ICustomThistlowCtrl> custom;
  QStringList events;
};

TEST(ScreenComboRules, FaceGeometrySlicesBrightnessAndDropDownPlace) {
  // Right and bottom edges are exclusive: the text ends at 145, where the button starts. A width
  // of 160 less a border of 2 gives the button's right edge 158, and the button is 13 wide.
  const FaceGeometry g = faceGeometry({160, 24});
  EXPECT_EQ(g.text, (Rect{2, 2, 145, 22}));
  EXPECT_EQ(g.button, (Rect{145, 2, 158, 22}));
  const Rect hundred{0, 0, 100, 10};
  std::vector<int> edges;
  for (int i = 0; i < 4; ++i) edges.push_back(sliceSpan(hundred, 4, i).first);
  EXPECT_EQ(edges, (std::vector<int>{0, 25, 50, 75}));
  edges.clear();
  // 100 does not divide by three, so the edges are rounded: 33.3 gives 33 and 66.7 gives 67. The
  // end of the last slice is checked too, because the strip must reach the full width without a
  // gap.
  for (int i = 0; i < 3; ++i) edges.push_back(sliceSpan(hundred, 3, i).first);
  edges.push_back(sliceSpan(hundred, 3, 2).second);
  EXPECT_EQ(edges, (std::vector<int>{0, 33, 67, 100}));
  // 30·R + 59·G + 11·B: 12800 is dark (white name), 12801 light (black name).
  EXPECT_EQ(nameColour(0x808080), 0xFFFFFFu);
  // Red is the low byte: 130, 127 and 128 for red, green and blue give 3900 + 7493 + 1408 = 12801,
  // just light. Read with red in the high byte, the sum would be 12763 and the name white.
  EXPECT_EQ(nameColour(0x807F82), 0u);
  EXPECT_EQ(nameColour(0x646464), 0xFFFFFFu);
  // Two rows give 60 and twenty give 510, which is 25 a row plus 10. One row would come to 35 by
  // that sum but gets the least height of 37, as does an empty list; from twenty rows on the
  // height stops growing.
  const std::pair<int, int> heights[] = {{0, 37}, {1, 37}, {2, 60}, {20, 510}, {21, 510}};
  for (const auto& [n, h] : heights) EXPECT_EQ(dropDownHeight(n), h) << n;
  const QRect screen(0, 0, 800, 600);
  EXPECT_EQ(dropDownPlace(QRect(10, 100, 160, 24), screen, 60), QRect(10, 124, 160, 60));
  // Below the face the drop-down would run from 564 to 624, past the screen's 600, so it goes
  // above: 540 - 60 = 480. The next case starts at 540 and ends exactly at 600, which still counts
  // as fitting.
  EXPECT_EQ(dropDownPlace(QRect(10, 540, 160, 24), screen, 60), QRect(10, 480, 160, 60));
  EXPECT_EQ(dropDownPlace(QRect(10, 516, 160, 24), screen, 60), QRect(10, 540, 160, 60));  // just fits
}

TEST_F(ScreenCombo, SelectionFollowsTheDropDownsConfirmation) {
  fill({2, 6});
  struct Case {
    short set;
    short selected;
    QStringList events;
  } cases[] = {{5, 2, {"ItemSelected(2)"}},
               {6, 6, {"ItemSelected(6)"}},
               {-1, 2, {"ItemSelected(2)"}},  // no picture entry: the lowest screen
               {-2, 2, {}},
               {-7, 2, {}}};
  // The cases share one combo and build on each other. The last two expect no event, and their 2
  // is simply the selection left by the case before, so reordering the table changes what they
  // prove.
  for (const Case& c : cases) {
    ASSERT_EQ(combo->SetCurSelControlNr(c.set), S_OK);
    EXPECT_EQ(selection(), c.selected) << c.set;
    EXPECT_EQ(take(), c.events) << c.set;
  }
  // An entry already there: selected again, not added.
  ASSERT_EQ(combo->AddScreen(6), S_OK);
  // There is no AddItem here: adding a screen that already has a row turns into selecting it,
  // which is reported even though 6 may be the number asked for before.
  EXPECT_EQ(take(), QStringList{"ItemSelected(6)"});
  combo->RemoveAll();
  take();
  combo->SetCurSelControlNr(3);
  // With no row to fall back on, the request for 3 ends as -2, and this is reported as a selection
  // too.
  EXPECT_EQ(take(), QStringList{"ItemSelected(-2)"});
}

TEST_F(ScreenCombo, ThePictureEntryComesFirstAndOnlyWithThePictureType) {
  // Without the picture type the call still succeeds, but it adds no row and raises no event.
  ASSERT_EQ(combo->AddPicture(), S_OK);
  EXPECT_TRUE(take().isEmpty());
  combo->SetType(eThistlowType_ScreensAndPicture);
  combo->SetSortMode(SortMode_Raised);
  fill({5, 2, 6, 3});
  ASSERT_EQ(combo->AddPicture(), S_OK);
  EXPECT_EQ(take(), (QStringList{"AddItem(-1)", "ItemSelected(-1)"}));
  combo->AddPicture();
  // mid(1) of a list with one string is empty, so this line expects no event at all: adding the
  // picture a second time while it is selected is silent.
  EXPECT_EQ(take(), QStringList{"ItemSelected(-1)"}.mid(1));
  EXPECT_EQ(entries(), (std::vector<short>{-1, 2, 3, 5, 6}));
  unsigned short screensOnly = 0, all = 0;
  combo->GetNrOfScreens(&screensOnly);
  combo->GetNrOfItems(&all);
  EXPECT_EQ(screensOnly, 4);
  EXPECT_EQ(all, 5);
  // Removing: the selected entry repairs the selection to the first entry; another does not.
  combo->SetCurSelControlNr(3);
  take();
  combo->RemoveScreen(5);
  // RemoveItem carries the selection at the moment of removal, not the number removed: screen 5
  // goes while 3 is selected, so 3 is reported. This holds for the other RemoveItem expectations
  // as well.
  EXPECT_EQ(take(), QStringList{"RemoveItem(3)"});
  combo->RemoveScreen(3);
  EXPECT_EQ(take(), (QStringList{"RemoveItem(3)", "ItemSelected(-1)"}));
  combo->RemoveScreen(4);  // not in the list
  EXPECT_TRUE(take().isEmpty());
  combo->RemoveAll();
  // The whole list is reported as a single removal with -2, not row by row, and no selection event
  // follows.
  EXPECT_EQ(take(), QStringList{"RemoveItem(-2)"});
  EXPECT_TRUE(entries().empty());
  combo->RemoveAll();
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(ScreenCombo, SortModeNoneKeepsTheOrderOfAdding) {
  fill({5, 2, 6, 3});
  // The same four screens as in the test of the raised order, but with no sort mode set, so the
  // two tests differ only in the mode.
  EXPECT_EQ(entries(), (std::vector<short>{5, 2, 6, 3}));
}

TEST_F(ScreenCombo, EntriesOfScreensThatAreGoneAreRemovedAndReported) {
  fill({1, 5, 6});
  combo->SetCurSelControlNr(6);
  take();
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  // The last two screens go: numbers 5 and 6 are at or above the count of 5.
  ASSERT_EQ(info->RemoveScreen(0, 6), S_OK);
  // The higher number is removed first; taking 5 first would leave no screen 6 for the other call
  // to remove.
  ASSERT_EQ(info->RemoveScreen(0, 5), S_OK);
  take();
  ASSERT_EQ(combo->UpdateUI(-2), S_OK);
  EXPECT_EQ(entries(), (std::vector<short>{1}));
  // The order shows that the rows are removed from the end. Row 6 goes first while 6 is selected,
  // so 6 is reported and the selection moves to 1; row 5 then goes and reports the new selection,
  // 1.
  EXPECT_EQ(take(), (QStringList{"RemoveItem(6)", "ItemSelected(1)", "RemoveItem(1)"}));
  EXPECT_TRUE(shown().empty());
}

TEST_F(ScreenCombo, TheFaceShowsTheShadeStripUnderTheName) {
  fill({2});
  widget->resize(160, 24);
  const QImage face = grabFace();
  int count = 0;
  unsigned int* table = nullptr;
  // The table is allocated for the caller, who frees it with CoTaskMemFree below once the expected
  // pixels have been compared.
  GetRGBArrayFromScreenNr(design.Get(), 2, 0, &count, &table);
  ASSERT_GT(count, 1);
  const Rect text = widget->geometryOfFace().text;
  // Slice i covers [left + round(i·w), left + round((i + 1)·w)); narrower slices than a pixel
  // leave the pixel to the last one that covers it.
  const double w = double(text.width()) / count;
  // Indexed by the widget's x, so the entries left of the text part stay unused. White marks a
  // pixel no slice has covered and would show up as a mismatch unless the shade itself is white.
  std::vector<unsigned int> expected(size_t(text.right), 0xFFFFFFFFu);
  // The text part is 143 pixels wide. With 256 shades, for example, a slice is about 0.56 wide:
  // slice 0 covers pixel 2, slice 1 covers nothing, and slice 2 covers pixel 3. Rounding the edges
  // in any other way shifts colours by a pixel.
  for (int i = 0; i < count; ++i)
    for (int x = text.left + int(i * w + 0.5); x < text.left + int((i + 1) * w + 0.5); ++x)
      expected[size_t(x)] = table[i];
  for (int x = text.left; x < text.right; ++x)
    EXPECT_EQ(face.pixelColor(x, text.top + 1), qcolor(expected[size_t(x)])) << x;
  CoTaskMemFree(table);
  // The button: face colour, black arrow while enabled, shadow grey while disabled.
  const Rect b = widget->geometryOfFace().button;
  // A pixel within the arrow. For the button from 145, 2 to 158, 22 it is x = 145 + 1 + 4 = 150
  // and y = 2 + 10 - 5 + 6 = 13.
  const QPoint tip(b.left + 1 + 4, b.top + b.height() / 2 - 5 + 6);
  EXPECT_EQ(face.pixelColor(tip), QColor(Qt::black));
  combo->SetEnableControl(0);
  EXPECT_EQ(grabFace().pixelColor(tip), qcolor(GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(ScreenCombo, ADisabledComboIgnoresTheLeftButtonButKeepsItsMenu) {
  fill({2});
  combo->EnableContextMenu(1);
  combo->SetEnableControl(0);
  host.show();
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(widget->dropDownOpen());
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::RightButton, Qt::RightButton);
  // The menu is still open when the press returns, so it must be shown without a nested event
  // loop; a blocking menu would hang the test here. For the same reason it has to be hidden by
  // hand.
  EXPECT_TRUE(widget->contextMenu()->isVisible());
  EXPECT_TRUE(widget->contextMenu()->actions().value(0)->isEnabled());
  widget->contextMenu()->hide();
  combo->RemoveAll();
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(widget->contextMenu()->actions().value(0)->isEnabled());  // nothing selected
  widget->contextMenu()->hide();
}

TEST_F(ScreenCombo, TheMenusDeleteRemovesTheSelectedEntry) {
  fill({2, 4});
  combo->EnableContextMenu(1);
  combo->SetCurSelControlNr(4);
  take();
  host.show();
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::RightButton, Qt::RightButton);
  // Triggering the action runs its handler at once but does not close the menu, which is why hide
  // follows.
  widget->contextMenu()->actions().value(0)->trigger();
  widget->contextMenu()->hide();
  EXPECT_EQ(take(), (QStringList{"RemoveItem(4)", "ItemSelected(2)"}));
  EXPECT_EQ(entries(), (std::vector<short>{2}));
}

TEST_F(ScreenCombo, TheButtonOpensTheDropDownBelowOrAboveWithItsHeight) {
  fill({1, 2});
  host.show();
  (void)QTest::qWaitForWindowExposed(&host);
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(widget->dropDownOpen());
  EXPECT_TRUE(widget->buttonPressed());
  const QRect below = widget->dropDown()->geometry();
  EXPECT_EQ(below.height(), 60);
  EXPECT_EQ(below.top(), widget->mapToGlobal(QPoint(0, widget->height())).y());
  mouse(widget, QEvent::MouseButtonRelease, onButton(), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(widget->buttonPressed());
  // A click on a row picks its screen and closes the drop-down.
  IScrollContainerItem* row = nullptr;
  widget->dropDown()->list()->GetItem(1, &row);
  // Sends what a press on the second row tells its host, skipping the row's own mouse handling.
  // Messages posted in answer are delivered by settle before the state is read.
  ControlMessageEvent::send(widget->dropDown(), items::color_msg::LeftPress, 2, 2);
  settle();
  EXPECT_EQ(selection(), 2);
  EXPECT_FALSE(widget->dropDown()->isVisible());
  EXPECT_FALSE(widget->dropDownOpen());
  // Screen 2 was already selected by fill, so it is this event, not the number, that proves the
  // pick was handled. The pick is reported before the closing.
  EXPECT_EQ(take(), (QStringList{"ItemSelected(2)", "KillFocus"}));
  // The next press opens it again, at once.
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(widget->dropDownOpen());
  EXPECT_TRUE(widget->dropDown()->isVisible());
  mouse(widget, QEvent::MouseButtonRelease, onButton(), Qt::LeftButton, Qt::NoButton);
  // The button works as a toggle: a press while the drop-down is open closes it. The upward case
  // below relies on this, since its press must open the window again.
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(widget->dropDownOpen());
  // At the screen's bottom the drop-down opens upward.
  const QRect available = widget->screen()->availableGeometry();
  // The combo's lower edge lies 34 pixels below the top of the host's contents, so at most about 6
  // pixels of the screen remain under it, far less than the 60 the two rows need.
  host.move(host.x(), available.bottom() - 40);
  settle();
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  const QRect above = widget->dropDown()->geometry();
  // QRect's bottom is the last row inside the rectangle, so one is added to get the edge that
  // touches the combo's top.
  EXPECT_EQ(above.bottom() + 1, widget->mapToGlobal(QPoint(0, 0)).y());
  EXPECT_EQ(above.height(), 60);
}

TEST_F(ScreenCombo, TheFocusLeavingTheDropDownClosesIt) {
  fill({1});
  auto* other = new QWidget(&host);
  other->setFocusPolicy(Qt::StrongFocus);
  other->setGeometry(200, 10, 40, 20);
  host.show();
  (void)QTest::qWaitForWindowExposed(&host);
  mouse(widget, QEvent::MouseButtonPress, onButton(), Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(widget->dropDown()->isVisible());
  // The user clicks into the dialog: it becomes active and the other field takes the focus.
  host.activateWindow();
  (void)QTest::qWaitForWindowActive(&host);
  // The focus moves to this field only while its window is active, hence the wait before it.
  // Closing this way raises KillFocus alone, with no selection event.
  other->setFocus();
  settle();
  EXPECT_FALSE(widget->dropDown()->isVisible());
  EXPECT_FALSE(widget->dropDownOpen());
  EXPECT_EQ(take(), QStringList{"KillFocus"});
}

// ---- design events

TEST_F(ScreenCombo, ARenamedScreenIsShownAlsoWhenItIsRenamedDuringAnotherEvent) {
  fill({1, 2, 6});
  // Fetches the row anew on each call, since removals shift positions and destroy rows. The cast
  // gives null for a row that is not a colour row.
  auto rowOf = [&](int pos) {
    IScrollContainerItem* r = nullptr;
    widget->dropDown()->list()->GetItem(unsigned(pos), &r);
    return dynamic_cast<items::CColorItem*>(r);
  };
  ASSERT_NE(rowOf(0), nullptr);
  screens(design.Get())->SetName(1, QStringLiteral("Blue mesh"));
  EXPECT_EQ(rowOf(0)->name(), QStringLiteral("Blue mesh"));
  // A host renames a screen in its RemoveItem handler, which runs while the combo handles the
  // loaded colour information: the rename's event waits and is handled after.
  widget->removeItem().connect([&](short) { screens(design.Get())->SetName(2, QStringLiteral("Renamed")); });
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  ASSERT_EQ(info->RemoveScreen(0, 6), S_OK);
  take();
  // Delivers the event straight to the combo as the design would. Six screens are left, so row 6
  // is stale; its removal calls the handler above, which renames screen 2 in the middle of this
  // call.
  ASSERT_EQ(widget->InformedAction(drag::objectId(design.Get()), ObserverEvent_ColorInfoLoaded, nullptr, 0), S_OK);
  EXPECT_EQ(entries(), (std::vector<short>{1, 2}));
  EXPECT_EQ(take(), (QStringList{"RemoveItem(6)", "ItemSelected(1)"}));
  EXPECT_EQ(rowOf(1)->name(), QStringLiteral("Renamed"));
}

TEST_F(ScreenCombo, ShortEventDataIsIgnored) {
  fill({1});
  screens(design.Get())->SetName(1, QStringLiteral("Kept"));
  unsigned char one = 1;
  // A single byte cannot hold the data these events bring. The combo must answer S_OK and show no
  // error instead of reading beyond it.
  for (_EObserverEvent e :
       {ObserverEvent_ScreenNameChanged, ObserverEvent_BaseColorChanged, ObserverEvent_PictureNameChanged})
    EXPECT_EQ(widget->InformedAction(drag::objectId(design.Get()), e, &one, 1), S_OK);
  EXPECT_TRUE(shown().empty());
}

TEST_F(ScreenCombo, APackageChangeEmptiesTheListOnlyInModeZero) {
  for (auto mode : {ePackageChangeMode_EmptyList, ePackageChangeMode_SyncList, ePackageChangeMode_DoNothing}) {
    combo->SetPackageChangeMode(mode);
    combo->SetPackageNr(0);
    // The previous pass left the design in package 1. Going back has to come before fill, because
    // in the emptying mode a package change would throw the new rows away.
    design->SetCurrentPackage(0, 1);
    fill({1, 2});
    ASSERT_EQ(design->SetCurrentPackage(1, 1), S_OK);
    unsigned short package = 0;
    combo->GetPackageNr(&package);
    // The combo follows the design's package in every mode; the mode decides only what becomes of
    // the rows.
    EXPECT_EQ(package, 1) << mode;
    EXPECT_EQ(entries().size(), mode == ePackageChangeMode_EmptyList ? 0u : 2u) << mode;
    EXPECT_EQ(selection(), mode == ePackageChangeMode_EmptyList ? -2 : 2) << mode;
    combo->RemoveAll();
  }
}

TEST_F(ScreenCombo, ReleaseAllInterfacesLeavesNoSinkWithTheDesign) {
  fill({1});
  // Finds out whether the combo is registered by trying to register it again. A refusal means it
  // already was; if the attempt succeeds it is undone at once, so the probe leaves the watched
  // object as it was.
  auto registered = [&](IUnknown* watched) {
    ComPtr<IObserving> o;
    queryInterface(watched, o.ReleaseAndGetAddressOf());
    auto* sink = static_cast<IObserverSink*>(widget);
    if (FAILED(o->AddObserver(sink))) return true;  // 4350: already registered
    o->RemoveObserver(sink);
    return false;
  };
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  EXPECT_TRUE(registered(design.Get()));
  EXPECT_TRUE(registered(info.Get()));
  ASSERT_EQ(combo->ReleaseAllInterfaces(), S_OK);
  EXPECT_FALSE(registered(design.Get()));
  EXPECT_FALSE(registered(info.Get()));
  EXPECT_TRUE(entries().empty());
  ComPtr<IUnknown> held;
  custom->GetPattern(held.ReleaseAndGetAddressOf());
  EXPECT_EQ(held.Get(), nullptr);
  // Another design set without a release lets the first one go as well.
  ComPtr<IPattern> second = sevenScreens(dir.filePath("second.vey"));
  custom->SetPattern(design.Get());
  custom->SetPattern(second.Get());
  EXPECT_FALSE(registered(design.Get()));
  EXPECT_TRUE(registered(second.Get()));
  // Lets go of the second design before the local pointer to it ends. The combo gets this call
  // twice here and once more from TearDown, so it has to bear repetition.
  combo->ReleaseAllInterfaces();
}

// ---- drops

struct DropCase {
  const char* name;
  const char* format;
  short screen;
  int package = 0;
  bool otherDesign = false, ownList = false;
  bool accepted;
};

TEST_F(ScreenCombo, DropsAreTakenByTheirDesignPackageAndList) {
  fill({3});
  // Needed for the cases with screen 0, the background, which are refused without it, as the check
  // after the loop shows.
  combo->SetAllowBG(1);
  // A record naming this list comes from the combo's own drop-down, whose colour rows must not be
  // dropped back onto it.
  const std::uint64_t own = drag::objectId(widget->dropDown()->list());
  ComPtr<IPattern> other = veyra::test::buildDesign(dir.filePath("other.vey"), {});
  const DropCase cases[] = {
      {"screen", drag::kScreenItem, 4, 0, false, false, true},
      {"screen of another design", drag::kScreenItem, 4, 0, true, false, false},
      {"screen of another package", drag::kScreenItem, 4, 1, false, false, false},
      {"screen in the list", drag::kScreenItem, 3, 0, false, false, false},
      {"background screen", drag::kBgScreenItem, 0, 0, false, false, true},
      {"colour row", drag::kColorItem, 5, 0, false, false, true},
      {"colour row of the own list", drag::kColorItem, 5, 0, false, true, false},
      {"background colour row", drag::kColorItem, 0, 0, false, false, true},
  };
  for (const DropCase& c : cases) {
    drag::ScreenItemRecord r;
    r.design = drag::objectId(c.otherDesign ? other.Get() : design.Get());
    r.packageNumber = c.package;
    r.screenNumber = c.screen;
    r.list = c.ownList ? own : 0;
    QMimeData data;
    drag::writeDragRecord(&data, c.format, r);
    // The second argument is the drag's source. The host serves as some widget of this process;
    // null is what a drag from another process gives.
    EXPECT_EQ(widget->enterDrag(&data, &host), c.accepted) << c.name;
    // A record cut short, and a drag of another process (no source), are refused.
    QMimeData cut;
    cut.setData(drag::mimeType(c.format), QByteArray(reinterpret_cast<const char*>(&r), 40));
    EXPECT_FALSE(widget->enterDrag(&cut, &host)) << c.name;
    EXPECT_FALSE(widget->enterDrag(&data, nullptr)) << c.name;
  }
  combo->SetAllowBG(0);
  drag::ScreenItemRecord bg;
  bg.design = drag::objectId(design.Get());
  QMimeData data;
  drag::writeDragRecord(&data, drag::kColorItem, bg);
  EXPECT_FALSE(widget->enterDrag(&data, &host));
  // The picture: only with the picture type.
  drag::PictureItemRecord pic;
  pic.design = drag::objectId(design.Get());
  QMimeData picture;
  drag::writeDragRecord(&picture, drag::kPictureItem, pic);
  EXPECT_FALSE(widget->enterDrag(&picture, &host));
  combo->SetType(eThistlowType_ScreensAndPicture);
  // The same data as two lines above, so only the type decides.
  EXPECT_TRUE(widget->enterDrag(&picture, &host));
}

TEST_F(ScreenCombo, ADroppedScreenIsAddedAndSelected) {
  fill({3});
  auto dropScreen = [&](short screen) {
    drag::ScreenItemRecord r;
    r.design = drag::objectId(design.Get());
    r.screenNumber = screen;
    QMimeData data;
    drag::writeDragRecord(&data, drag::kScreenItem, r);
    // Drops without entering first. That matters for screen 3 below: enterDrag refuses a screen
    // already in the list, but the drop itself selects it.
    widget->dropFrom(&data, &host);
  };
  dropScreen(5);
  // Unlike an added picture, a dropped screen raises only AddItem; the selection still moves to
  // it.
  EXPECT_EQ(take(), QStringList{"AddItem(5)"});
  EXPECT_EQ(selection(), 5);
  dropScreen(3);
  EXPECT_TRUE(take().isEmpty());
  EXPECT_EQ(selection(), 3);
  EXPECT_EQ(entries(), (std::vector<short>{3, 5}));
}

// ---- drags onto the trash

TEST_F(ScreenCombo, TheFaceDraggedOntoTheTrashRemovesTheEntry) {
  widgets::CVeyraTrash trash;
  DllSetTrash(&trash);
  fill({2, 4});
  combo->SetCurSelControlNr(4);
  take();
  QByteArray payload;
  // Takes the place of the blocking drag loop. It runs inside the mouse move that starts the drag,
  // so the trash gets its drop before that move returns.
  CThistlowCtrl::setDragRunner([&](CThistlowCtrl*, QMimeData* data) {
    payload = data->data(drag::mimeType(drag::kColorItem));
    trash.DragEnter();
    trash.Drop();
  });
  host.show();
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::LeftButton, Qt::LeftButton);
  mouse(widget, QEvent::MouseMove, onText() + QPoint(2, 0), Qt::NoButton, Qt::LeftButton);  // within the start distance
  EXPECT_TRUE(take().isEmpty());
  mouse(widget, QEvent::MouseMove, onText() + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  // The removal falls between the start and the stop, so the entry is already gone and the
  // selection repaired when StopDragging is raised.
  EXPECT_EQ(take(), (QStringList{"StartDragging(0, 7)", "RemoveItem(4)", "ItemSelected(2)", "StopDragging(0, 7)"}));
  // The size is checked first because the bytes are then copied into the record; a shorter payload
  // would make the copy read past its end.
  ASSERT_EQ(payload.size(), qsizetype(sizeof(drag::ScreenColorRecord)));
  drag::ScreenColorRecord r;
  std::memcpy(&r, payload.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Color);
  EXPECT_EQ(r.screenNumber, 4);
  // A drag from the face names no list, unlike a row's, so a receiver cannot take it for one of
  // its own rows.
  EXPECT_EQ(r.list, 0u);
  EXPECT_EQ(r.packageNumber, 0);
  EXPECT_TRUE(drag::isObject(design.Get(), r.design));
  short model = -1;
  screens(design.Get())->GetImageModelPosition(4, 0, &model);
  EXPECT_EQ(r.modelNumber, model);
  EXPECT_FALSE(widget->dragArmed());
  // A click and a move without the button: the events and the trash, no drag.
  int drags = 0;
  CThistlowCtrl::setDragRunner([&](CThistlowCtrl*, QMimeData*) { ++drags; });
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::LeftButton, Qt::LeftButton);
  mouse(widget, QEvent::MouseButtonRelease, onText(), Qt::LeftButton, Qt::NoButton);
  mouse(widget, QEvent::MouseMove, onText() + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
  // A plain click still raises the pair of events, while the counter below shows that no drag was
  // run.
  EXPECT_EQ(take(), (QStringList{"StartDragging(0, 7)", "StopDragging(0, 7)"}));
  EXPECT_EQ(drags, 0);
  // Nothing selected, or disabled: nothing starts.
  combo->RemoveAll();
  take();
  mouse(widget, QEvent::MouseButtonPress, onText(), Qt::LeftButton, Qt::LeftButton);
  mouse(widget, QEvent::MouseMove, onText() + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(take().isEmpty());
  DllReleaseTrash();
}

TEST_F(ScreenCombo, ARowDraggedFromTheDropDownOntoTheTrashGoes) {
  widgets::CVeyraTrash trash;
  DllSetTrash(&trash);
  combo->SetType(eThistlowType_ScreensAndPicture);
  fill({2, 4});
  combo->AddPicture();
  // Adding the picture had selected it. With 4 selected, the removal of screen 2 can be told from
  // the selection in the event below.
  combo->SetCurSelControlNr(4);
  take();
  // The second row's drag as the row tells its host: start, the drop on the trash, end.
  ControlMessageEvent::send(widget->dropDown(), items::item_msg::DragStart, 2, drag::ItemKind_Color);
  trash.DragEnter();
  EXPECT_TRUE(trash.Drop());
  ControlMessageEvent::post(widget->dropDown(), items::item_msg::DragEnd, 2, drag::ItemKind_Color);
  // The drop only posts the removal to the drop-down, and the end of the drag was posted after it,
  // so both are handled here, in that order.
  settle();
  EXPECT_EQ(entries(), (std::vector<short>{-1, 4}));
  // Screen 2 is the row that went; 4 is the selection, which stays and so raises no ItemSelected.
  EXPECT_EQ(take(), QStringList{"RemoveItem(4)"});
  // The picture row.
  ControlMessageEvent::send(widget->dropDown(), items::item_msg::DragStart, 1, drag::ItemKind_Text);
  trash.DragEnter();
  EXPECT_TRUE(trash.Drop());
  ControlMessageEvent::post(widget->dropDown(), items::item_msg::DragEnd, 1, drag::ItemKind_Text);
  settle();
  EXPECT_EQ(entries(), (std::vector<short>{4}));
  // Without a trash the drag's start is error 7, shown.
  DllReleaseTrash();
  ControlMessageEvent::send(widget->dropDown(), items::item_msg::DragStart, 1, drag::ItemKind_Color);
  EXPECT_EQ(shown(), std::vector<int>{7});
}

// The drop-down is no counted object: a window destroyed while the trash holds it as the
// drag's source is never called again, neither by a drop nor by the trash's own end.
TEST_F(ScreenCombo, ADropDownDestroyedDuringItsDragIsLeftAloneByTheTrash) {
  widgets::CVeyraTrash trash;
  DllSetTrash(&trash);
  // A separate drop-down, not the combo's own, so that it can be deleted in the middle of the drag
  // while the combo stays whole for TearDown.
  auto* dropDown = new thistlow::CDropDown(&host);
  EXPECT_EQ(static_cast<ITrashCB*>(dropDown)->AddRef(), 1u) << "an uncounted object answers 1";
  ControlMessageEvent::send(dropDown, items::item_msg::DragStart, 1, drag::ItemKind_Text);
  delete dropDown;
  trash.DragEnter();
  // The drop finds its source gone and answers false, where the drops in the test before answer
  // true.
  EXPECT_FALSE(trash.Drop());
  EXPECT_EQ(shown(), std::vector<int>{7});
  DllReleaseTrash();
}

}  // namespace
}  // namespace thistlow_test
}  // namespace veyra::controls::thistlow::test
