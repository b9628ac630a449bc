// The package page's handlers through the real host on a real design: its rows' messages as
// the rows send them, what they select, what they write into the design and the job bytes
// they record.
#include <gtest/gtest.h>
#include <QMimeData>
#include <QTest>

#include "color_info_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/drag_formats.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/observer_events.h"
#include "funclib/motivo/selection_helpers.h"
#include "platform/memory.h"
#include "plugins/tintwise/dialogs/design_reads_p.h"
#include "plugins/tintwise/dialogs/package_dialog.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rollshelf/item.h"
#include "ui/items/rollshelf/screen_colour_item.h"
#include "ui/items/rollshelf/screen_item.h"

namespace veyra::tintwise::test {
namespace {

using controls::ControlMessageEvent;

std::vector<unsigned short> sequenceOf(IPattern* design, unsigned short package, bool inverse) {
  ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design).Get());
  char blotch = 0;
  colorway->GetBlotch(&blotch);
  unsigned short n = 0;
  unsigned short* entries = nullptr;
  inverse ? colorway->GetSequenceInverse(package, &n, &entries, blotch)
          : colorway->GetSequence(package, &n, &entries, blotch);
  std::vector<unsigned short> out(entries, entries + n);
  CoTaskMemFree(entries);
  return out;
}

class PackagePage : public ColorInfoWindow {
 protected:
  void SetUp() override {
    ColorInfoWindow::SetUp();
    CPackageDialog::setModifierSource([this] { return keys; });
  }
  void TearDown() override {
    CPackageDialog::setModifierSource(nullptr);
    ColorInfoWindow::TearDown();
  }
  // Package p's page in the engraving view (screen rows) or the colorway view (colour rows).
  CPackageDialog* pageOf(bool engraving, unsigned short p = 0) {
    d = design ? reshow() : show();
    if (!d) return nullptr;
    d->SetListMode(engraving);
    drain();
    return d->packageDialog(p);
  }
  static std::intptr_t send(CPackageDialog* page, int number, std::uintptr_t w, std::intptr_t l) {
    return ControlMessageEvent::send(page, number, w, l);
  }
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  // The job the last handler recorded, once its run has ended.
  QByteArray recordedAfterRun(unsigned int before) {
    waitForRun(before);
    return archiveBytes(colorInfo->recorder().archive());
  }
  _ESelectStatus selected(unsigned short screen, unsigned short package = 0) {
    ComPtr<IColorwayColor> colours;
    reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
    _ESelectStatus s = SelectStatus_Off;
    char found = 0;
    colours->GetSelectedStatusForScreen(screen, package, &s, &found);
    return s;
  }
  _ESelectStatus toggled(unsigned short screen, unsigned short package = 0) {
    ComPtr<IColorwayColor> colours;
    reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
    _ESelectStatus s = SelectStatus_Off;
    char found = 0;
    colours->GetToggleStatusForScreen(screen, package, &s, &found);
    return s;
  }
  std::vector<unsigned short> shownScreens(unsigned short package = 0) {
    std::vector<unsigned short> out;
    for (unsigned short s : sequenceOf(design.Get(), package, false))
      if (s != 0xFFFF) out.push_back(s);
    return out;
  }

  CColorInfoDialog* d = nullptr;
  Qt::KeyboardModifiers keys = Qt::NoModifier;
};

// The Shift rule's oracle: from the clicked screen's display position towards the anchor's (an
// anchor without a position moves to the next higher screen that has one), entries 0xffff
// skipped; the anchor ends current.
std::vector<short> shiftRange(IPattern* design, short anchor, short clicked) {
  const std::vector<unsigned short> seq = sequenceOf(design, 0, false), inv = sequenceOf(design, 0, true);
  int a = anchor;
  while (a < int(inv.size()) && inv[std::size_t(a)] == 0xFFFF) ++a;
  const int from = inv[std::size_t(clicked)], to = inv[std::size_t(a)];
  std::vector<short> out;
  for (int p = from;; p += from <= to ? 1 : -1) {
    if (seq[std::size_t(p)] != 0xFFFF) out.push_back(static_cast<short>(seq[std::size_t(p)]));
    if (p == to) break;
  }
  return out;
}

// Plain, Ctrl and Shift clicks in both views: a plain click selects one screen, Ctrl adds and
// takes away (never the last one), Shift takes the display-order range from the current screen.
TEST_F(PackagePage, ClicksSelectByTheCtrlAndShiftRules) {
  for (const bool engraving : {true, false}) {
    CPackageDialog* page = pageOf(engraving);
    ASSERT_TRUE(page);
    const int click = engraving ? items::screen_msg::FocusChanged : items::screen_colour_msg::Clicked;
    const std::vector<unsigned short> shown = shownScreens();
    ASSERT_GE(shown.size(), 4u);
    const auto s1 = short(shown[1]), s2 = short(shown[2]), s3 = short(shown[3]);
    // A colour row tells whether it was selected; a screen display always reports its focus set.
    const auto clickOn = [&](short s) {
      const bool marked = std::ranges::find(page->selectedScreens(), s) != page->selectedScreens().end();
      send(page, click, engraving || marked ? 1 : 0, s);
    };
    keys = Qt::NoModifier;
    clickOn(s1);
    EXPECT_EQ(page->selectedScreens(), std::vector<short>{s1}) << engraving;
    EXPECT_EQ(page->GetSelectedScreenNr(), s1);
    keys = Qt::ControlModifier;
    clickOn(s1);
    EXPECT_EQ(page->selectedScreens(), std::vector<short>{s1}) << "the only selected screen stays";
    clickOn(s3);
    EXPECT_EQ(page->selectedScreens(), (std::vector<short>{s1, s3}));
    EXPECT_EQ(page->GetSelectedScreenNr(), s3) << "the newest is current";
    clickOn(s1);
    EXPECT_EQ(page->selectedScreens(), std::vector<short>{s3});
    keys = Qt::ShiftModifier;
    clickOn(s1);
    EXPECT_EQ(page->selectedScreens(), shiftRange(design.Get(), s3, s1)) << engraving;
    EXPECT_EQ(page->GetSelectedScreenNr(), s3);
    keys = Qt::NoModifier;
    clickOn(s2);
    EXPECT_EQ(page->selectedScreens(), std::vector<short>{s2});
  }
}

// The range follows the display order, not the numbers: with screens moved in the sequence the
// Shift click walks the new order.
TEST_F(PackagePage, AShiftRangeFollowsTheDisplayOrder) {
  open(false);
  ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  ASSERT_EQ(info->ChangeSequence(1, 3, 1), S_OK);
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  const std::vector<unsigned short> shown = shownScreens();
  send(page, items::screen_msg::FocusChanged, 1, short(shown.back()));
  keys = Qt::ShiftModifier;
  send(page, items::screen_msg::FocusChanged, 1, short(shown[1]));
  EXPECT_EQ(page->selectedScreens(), shiftRange(design.Get(), short(shown.back()), short(shown[1])));
}

// Pressing an edit toggle and moving over three more rows' toggles, then releasing, writes one
// selection into the design: the rows passed on, read back from the design.
TEST_F(PackagePage, AnEditToggleDraggedOverFourRowsSelectsThem) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  struct Toggle {
    int screen;  // -1 the picture
    QRect rect;
  };
  std::vector<Toggle> toggles;
  auto* list = page->GetListControl();
  long n = 0;
  list->GetNrOfItems(&n);
  for (long i = 0; i < n; ++i) {
    ComPtr<IScrollContainerItem> row;
    list->GetItem(unsigned(i), row.ReleaseAndGetAddressOf());
    ComPtr<IScreenColorItem> colour;
    ComPtr<IPictureItem> picture;
    QRect r;
    short screen = -1;
    if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour) {
      colour->GetEditToggleRect(&r);
      colour->GetScreenNr(&screen);
    } else if (SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture) {
      picture->GetEditToggleRect(&r);
    }
    if (!r.isEmpty()) toggles.push_back({screen, r});
  }
  ASSERT_GE(toggles.size(), 4u);
  const auto isSelected = [&](int s) {
    return s < 0 ? IsPictureSelected(design.Get()) : selected(static_cast<unsigned short>(s)) == SelectStatus_On;
  };
  std::vector<bool> before;
  for (const Toggle& t : toggles) before.push_back(isSelected(t.screen));
  // The first toggle's new state is what the drag paints.
  const bool painted = !before[0];
  // The press goes to the first toggle, which tells the page; the page then has the mouse.
  QWidget* first = QApplication::widgetAt(toggles[0].rect.center());
  ASSERT_TRUE(first);
  QTest::mousePress(first, Qt::LeftButton, {}, first->mapFromGlobal(toggles[0].rect.center()));
  ASSERT_TRUE(page->toggleDragActive());
  for (int i = 0; i < 4; ++i) QTest::mouseMove(page, page->mapFromGlobal(toggles[std::size_t(i)].rect.center()));
  const QPoint end = toggles[3].rect.center();
  QMouseEvent release(QEvent::MouseButtonRelease, page->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(page, &release);
  drain();
  EXPECT_FALSE(page->toggleDragActive());
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    const int s = toggles[i].screen;
    EXPECT_EQ(isSelected(s), i < 4 ? painted : bool(before[i])) << "row " << i << " screen " << s;
  }
}

// C on a colour row records job 20 (package, screen, flag, model position); M marks every shade
// and shows the mark at once, without a job.
TEST_F(PackagePage, CompressionIsAJobAndMarkingGoesStraightToTheDesign) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const unsigned short s = shownScreens()[1];
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  short model = 0;
  screens->GetImageModelPosition(s, 0, &model);
  const unsigned int before = doneCount();
  send(page, items::screen_colour_msg::CompressKey, 1, s);
  const QByteArray expected = Bytes().i32(20).u16(0).u16(s).u8(1).u16(unsigned(model)).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(doneCount(), before + 1);
  char compressed = 0;
  design->IsModelCompressed(0, ModelType_Screen, s, &compressed);
  EXPECT_EQ(compressed, 1);
  const unsigned int jobs = doneCount();
  send(page, items::screen_colour_msg::MarkKey, 1, s);
  char shown = 0;
  screens->GetShowMark(s, &shown);
  EXPECT_EQ(shown, 1);
  unsigned short shades = 0;
  screens->GetNrOfShades(s, &shades);
  for (int shade = 1; shade < shades; ++shade) {
    char marked = 0;
    screens->IsMarked(s, shade, &marked);
    EXPECT_EQ(marked, 1) << shade;
  }
  drain();
  EXPECT_EQ(doneCount(), jobs);
}

// Mode 1 and 2 pages and a locked colorway: edits fall back and drops warn.
TEST_F(PackagePage, ALockedColorwayRefusesDropsWithWarning34) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get())->SetLockColorway(1);
  drag::SingleColorRecord r;
  r.x = 20, r.y = 30, r.z = 40;
  Qt::DropAction action = Qt::MoveAction;
  _ListDropNotify n;
  n.kind = 1;
  n.list = page->GetListControl();
  n.itemId = unsigned(page->listIndexOf(shownScreens()[1]) + 1);
  n.action = &action;
  const unsigned int before = doneCount();
  texts->texts->messages.clear();
  send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
  drain();
  EXPECT_EQ(warnings(), std::vector<int>{34});
  EXPECT_EQ(doneCount(), before);
}

// Moves by drop: S, T and the half decide; the first screen onto the lower half of the third
// records 0 → 2; drops that leave the screen where it is record nothing.
TEST_F(PackagePage, ADropMovesAScreenInTheSequence) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const int d0 = page->ShowsPictureItem() ? 2 : 1;
  struct Case {
    int from, to;  // display positions
    bool upper;
    int job;  // -1: nothing; else the new position
  };
  const std::vector<unsigned short> first = shownScreens();
  const Case cases[] = {{1, 3, false, 3}, {1, 1, true, -1}, {1, 2, true, -1}, {2, 1, false, -1}, {3, 1, true, 1}};
  for (const Case& c : cases) {
    const std::vector<unsigned short> shown = shownScreens();
    drag::ScreenColorRecord r;
    r.list = drag::objectId(static_cast<ICustomHarrowgateCtrl*>(page->GetListControl()));
    r.design = drag::objectId(design.Get());
    r.itemId = unsigned(c.from + d0);
    r.screenNumber = short(shown[std::size_t(c.from)]);
    Qt::DropAction action = Qt::MoveAction;
    _ListDropNotify n;
    n.kind = 10;
    n.list = page->GetListControl();
    n.itemId = unsigned(c.to + d0);
    n.upperHalf = c.upper;
    n.action = &action;
    const unsigned int before = doneCount();
    send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
    if (c.job < 0) {
      drain();
      EXPECT_EQ(doneCount(), before) << c.from << " → " << c.to;
      continue;
    }
    const QByteArray expected = Bytes().i32(17).u16(unsigned(c.from)).u16(unsigned(c.job)).bytes();
    EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected) << c.from << " → " << c.to;
    EXPECT_EQ(shownScreens()[std::size_t(c.job)], shown[std::size_t(c.from)]) << "the page follows";
  }
  (void)first;
}

// A plain colour drop on a screen row recolours it (job 7 in the current colorway); with Ctrl
// (a copy) nothing happens.
TEST_F(PackagePage, AColourDroppedOnAScreenRowRecoloursIt) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  const unsigned short s = shownScreens()[2];
  drag::SingleColorRecord r;
  r.x = 21.5f, r.y = 17.25f, r.z = 60.0f;
  _ListDropNotify n;
  n.kind = 1;
  n.list = page->GetListControl();
  n.itemId = unsigned(page->listIndexOf(s) + 1);
  Qt::DropAction copy = Qt::CopyAction;
  n.action = &copy;
  unsigned int before = doneCount();
  send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
  drain();
  EXPECT_EQ(doneCount(), before);
  Qt::DropAction move = Qt::MoveAction;
  n.action = &move;
  send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
  const QByteArray head = Bytes().i32(7).u16(0).u16(s).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(head.size()), head);
  ComPtr<IColorwayColor> colours;
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
  float xyz[3] = {};
  colours->GetXYZColor(s, &xyz[0], &xyz[1], &xyz[2]);
  EXPECT_FLOAT_EQ(xyz[0], r.x);
  EXPECT_FLOAT_EQ(xyz[1], r.y);
  EXPECT_FLOAT_EQ(xyz[2], r.z);
}

}  // namespace
}  // namespace veyra::tintwise::test
