// The package page's handlers through the real host on a real design: its rows' messages as
// the rows send them, what they select, what they write into the design and the job bytes
// they record.
#include <gtest/gtest.h>
#include <QMimeData>
#include <QTest>

#include <array>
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
#include "funclib/design_utils/selection_helpers.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/scroll_item_fakes.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/screen_colour_item.h"
#include "ui/items/rows/screen_item.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::colorinfo::test {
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

// ---- what a drag over the list may drop: the decision table of formats × target kinds × the
// same or another list × Alt × the page's package, on data built as the rows build it.

// The open designs of the program, by name, for the rule that takes screens from another list.
class DesignsByName final : public veyra::test::FakeAppItf {
 public:
  explicit DesignsByName(IPattern* design) : design_(design) {}
  void FindDocumentPattern(const QString& name, IPattern** out) override {
    QString own;
    design_->GetName(&own);
    *out = name == own ? design_ : nullptr;
    if (*out) (*out)->AddRef();
  }

 private:
  IPattern* design_;
};

enum class Format { Screen, BgScreen, PlainScreen, Single, Book, Colour, BgColour, PlainColour };

const char* clipboardNameOf(Format f) {
  switch (f) {
    case Format::Screen: return drag::kScreenItem;
    case Format::BgScreen: return drag::kBgScreenItem;
    case Format::PlainScreen: return drag::kPlainMeshScreenItem;
    case Format::Single: return drag::kSingleColor;
    case Format::Book: return drag::kColorBookItem;
    case Format::Colour: return drag::kScreenColorItem;
    case Format::BgColour: return drag::kBgScreenColorItem;
    default: return drag::kPlainMeshScreenColorItem;
  }
}

// One format's record, from list `list` of design `design`, of screen s.
void addRecord(QMimeData& data, Format f, std::uint64_t list, std::uint64_t design, short s) {
  const bool bg = f == Format::BgScreen || f == Format::BgColour;
  const bool plain = f == Format::PlainScreen || f == Format::PlainColour;
  if (f == Format::Single) return drag::writeDragRecord(&data, drag::kSingleColor, drag::SingleColorRecord{});
  if (f == Format::Book) return drag::writeDragRecord(&data, drag::kColorBookItem, drag::ColorBookItemRecord{});
  if (f == Format::Screen || f == Format::BgScreen || f == Format::PlainScreen) {
    drag::ScreenItemRecord r;
    r.kind = bg ? 2 : plain ? 3 : 1;
    r.list = list, r.design = design, r.screenNumber = s, r.background = bg, r.plainMesh = plain;
    return drag::writeDragRecord(&data, clipboardNameOf(f), r);
  }
  drag::ScreenColorRecord r;
  r.kind = bg ? 11 : plain ? 12 : 10;
  r.list = list, r.design = design, r.screenNumber = s, r.background = bg, r.plainMesh = plain;
  drag::writeDragRecord(&data, clipboardNameOf(f), r);
}

struct Answer {
  bool accept = false, onlyCopy = false;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// The table as the drag-over rule states it: every applicable test overwrites, the last wins;
// a plain-mesh screen colour onto kind 10 or 12 answers at once. rule B: another list's
// ordinary screen only into package 0 of a design whose current package is 0, not onto a
// background or plain-mesh row, and not virtual (the test's screens are not).
Answer expectedAnswer(const std::vector<Format>& formats, int kind, bool same, bool alt, unsigned short package) {
  Answer a;
  const auto has = [&](Format f) { return std::ranges::find(formats, f) != formats.end(); };
  const auto k = [&](std::initializer_list<int> ks) { return std::ranges::find(ks, kind) != ks.end(); };
  const auto screenStep = [&](Format f, std::initializer_list<int> ks, bool sameAccept, bool otherAccept) {
    if (!has(f) || !k(ks)) return;
    if (same) {
      a.accept = sameAccept;
    } else {
      a.onlyCopy = true;
      a.accept = otherAccept;
    }
  };
  const bool ruleA = package == 0;  // the test's screens are no CMYK separations
  const bool ruleB = package == 0 && kind != 2 && kind != 3;
  screenStep(Format::Screen, {1, 2, 3, 10, 11, 12, 17}, ruleA, ruleB);
  screenStep(Format::BgScreen, {2}, alt, false);
  screenStep(Format::BgScreen, {1, 3, 17}, alt, false);
  screenStep(Format::PlainScreen, {1, 3}, true, false);
  if (has(Format::Single) && k({1, 2, 3})) a.accept = true;
  if (has(Format::Book) && k({1, 2, 3})) a.accept = true;
  screenStep(Format::Colour, {1, 2, 3, 10, 11, 12, 17}, ruleA, package == 0 && kind != 11 && kind != 12);
  screenStep(Format::BgColour, {11}, alt, false);
  screenStep(Format::BgColour, {10, 12, 17}, alt, false);
  if (has(Format::PlainColour) && k({10, 12})) return same ? Answer{true, a.onlyCopy} : Answer{};
  return a.accept ? a : Answer{};
}

TEST_F(PackagePage, TheDragOverAnswerFollowsTheDecisionTable) {
  CPackageDialog* page0 = pageOf(true, 0);
  ASSERT_TRUE(page0);
  CPackageDialog* page1 = d->packageDialog(1);
  ASSERT_TRUE(page1);
  DesignsByName app(design.Get());
  CVeyraAppItf* before = DllGetVeyraAppItf();
  DllSetVeyraAppItf(&app);
  widgets::CVeyraTrash trash;
  DllSetTrash(&trash);
  const short screen = short(shownScreens()[1]);
  const std::uint64_t designId = drag::objectId(design.Get());
  auto log = std::make_shared<QStringList>();
  veyra::test::FakeRow target(1, log);
  const std::vector<std::vector<Format>> drags = {{Format::Screen},
                                                  {Format::BgScreen},
                                                  {Format::PlainScreen},
                                                  {Format::Single},
                                                  {Format::Book},
                                                  {Format::Colour},
                                                  {Format::BgColour},
                                                  {Format::PlainColour},
                                                  {Format::Screen, Format::Single},
                                                  {Format::BgColour, Format::PlainColour},
                                                  {Format::Colour, Format::PlainColour}};
  int cases = 0;
  for (CPackageDialog* page : {page0, page1}) {
    CPackageDialog* other = page == page0 ? page1 : page0;
    // The other page's row is the one being dragged (it told its page so).
    send(other, items::item_msg::DragStart, 1, 1);
    auto* ownList = static_cast<ICustomHarrowgateCtrl*>(page->GetListControl());
    for (const auto& formats : drags)
      for (const bool same : {true, false})
        for (const bool alt : {false, true})
          for (const int kind : {1, 2, 3, 10, 11, 12, 17}) {
            QMimeData data;
            const std::uint64_t list =
                drag::objectId(same ? ownList : static_cast<ICustomHarrowgateCtrl*>(other->GetListControl()));
            for (Format f : formats) addRecord(data, f, list, designId, screen);
            keys = alt ? Qt::AltModifier : Qt::NoModifier;
            log->clear();
            _ListDropNotify n;
            n.kind = kind;
            n.list = ownList;
            n.item = &target;
            send(page, items::item_msg::DragEnter, reinterpret_cast<std::uintptr_t>(&data),
                 reinterpret_cast<std::intptr_t>(&n));
            const Answer want = expectedAnswer(formats, kind, same, alt, page->packageNr());
            EXPECT_EQ(
                log->filter(QStringLiteral("SetDropable")),
                QStringList{QStringLiteral("row 1 SetDropable %1 %2").arg(int(want.accept)).arg(int(want.onlyCopy))})
                << "package " << page->packageNr() << " formats " << formats.size() << " first "
                << clipboardNameOf(formats[0]) << " kind " << kind << (same ? " same" : " other")
                << (alt ? " alt" : "");
            ++cases;
          }
    send(other, items::item_msg::DragEnd, 1, 1);
  }
  EXPECT_EQ(cases, 2 * 11 * 2 * 2 * 7);
  // Another list's screen whose design is not open is refused.
  DllSetVeyraAppItf(nullptr);
  send(page1, items::item_msg::DragStart, 1, 1);
  QMimeData data;
  addRecord(data, Format::Screen, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(page1->GetListControl())),
            designId, screen);
  log->clear();
  _ListDropNotify n;
  n.kind = 1;
  n.list = static_cast<ICustomHarrowgateCtrl*>(page0->GetListControl());
  n.item = &target;
  send(page0, items::item_msg::DragEnter, reinterpret_cast<std::uintptr_t>(&data), reinterpret_cast<std::intptr_t>(&n));
  EXPECT_EQ(log->filter(QStringLiteral("SetDropable")), QStringList{QStringLiteral("row 1 SetDropable 0 0")});
  send(page1, items::item_msg::DragEnd, 1, 1);
  DllSetVeyraAppItf(before);
  DllReleaseTrash();  // setting null publishes nothing
}

// In the add and preview modes a page refuses every drag and keeps its rows at the design's
// state: no job for C, no mark for M; the edit shade still reaches the design.
TEST_F(PackagePage, PagesOfTheAddAndPreviewModesWriteNoAttributes) {
  ASSERT_TRUE(pageOf(false));
  const unsigned short s = shownScreens()[1];
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  for (const int mode : {1, 2}) {
    CPackageDialog page(*colorInfo.Get(), nullptr, mode, host.get());
    page.SetPattern(design.Get(), 0, mode, false);
    drain();
    const unsigned int before = doneCount();
    send(&page, items::screen_colour_msg::CompressKey, 1, s);
    send(&page, items::screen_colour_msg::MarkKey, 1, s);
    drain();
    EXPECT_EQ(doneCount(), before) << mode;
    char shown = 0;
    screens->GetShowMark(s, &shown);
    EXPECT_EQ(shown, 0) << mode;
    auto log = std::make_shared<QStringList>();
    veyra::test::FakeRow target(1, log);
    QMimeData data;
    addRecord(data, Format::Single, 0, 0, 0);
    _ListDropNotify n;
    n.kind = 1;
    n.list = static_cast<ICustomHarrowgateCtrl*>(page.GetListControl());
    n.item = &target;
    send(&page, items::item_msg::DragEnter, reinterpret_cast<std::uintptr_t>(&data),
         reinterpret_cast<std::intptr_t>(&n));
    EXPECT_EQ(log->filter(QStringLiteral("SetDropable")), QStringList{QStringLiteral("row 1 SetDropable 0 0")});
    items::EditShadeRecord r{s, 7, 0};
    send(&page, items::screen_msg::EditShade, reinterpret_cast<std::uintptr_t>(&r), 0);
    unsigned char shade = 0;
    design->GetScreenL08Value(0, s, &shade);
    EXPECT_EQ(shade, 7) << mode;
    page.ReleasePattern();
  }
}

// A colour row's new colour: with the host keeping every undo (the default) job 7 is recorded
// and run; with another undo mode the colour is written at once and no job is recorded.
TEST_F(PackagePage, TheUndoModeDecidesBetweenJob7AndAWriteAtOnce) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const unsigned short s = shownScreens()[2];
  const auto colourOf = [&] {
    ComPtr<IColorwayColor> colours;
    reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
    std::array<float, 3> xyz{};
    colours->GetXYZColor(s, &xyz[0], &xyz[1], &xyz[2]);
    return xyz;
  };
  float first[3] = {30.f, 20.f, 10.f};
  unsigned int before = doneCount();
  send(page, items::screen_colour_msg::ColourChanged, reinterpret_cast<std::uintptr_t>(first), s);
  const QByteArray head = Bytes().i32(7).u16(0).u16(s).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(head.size()), head);
  EXPECT_EQ(colourOf(), (std::array<float, 3>{30.f, 20.f, 10.f}));
  ASSERT_EQ(cmdMgr->SetUndoMode(UndoMode_None), S_OK);
  float second[3] = {12.f, 40.f, 44.f};
  before = doneCount();
  send(page, items::screen_colour_msg::ColourChanged, reinterpret_cast<std::uintptr_t>(second), s);
  drain();
  EXPECT_EQ(doneCount(), before);
  EXPECT_EQ(colourOf(), (std::array<float, 3>{12.f, 40.f, 44.f}));
  ASSERT_EQ(cmdMgr->SetUndoMode(UndoMode_All), S_OK);
}

// One brush: the marked edit toggles become the selection, the hidden ones among them are shown
// with one event 83 for the package; nothing marked deselects all and shows nothing new.
TEST_F(PackagePage, OneBrushSelectsTheMarkedRowsAndShowsThemWithOneEvent) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const std::vector<unsigned short> shown = shownScreens();
  ComPtr<IColorwayColor> colours;
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
  char found = 0;
  colours->SetToggleStatusForScreen(shown[2], 0, SelectStatus_Off, 1, &found);
  drain();
  struct Counter final : ComObject<Counter, IObserverSink> {
    int events83 = 0;
    HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
      if (e == ObserverEvent_MultipleToggleModel) ++events83;
      return S_OK;
    }
    HRESULT GetObserverID(unsigned long* id) override { return *id = 77, S_OK; }
  };
  const auto counter = makeComObject<Counter>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(design.As(&observing), S_OK);
  ASSERT_EQ(observing->AddObserver(counter.Get()), S_OK);
  const auto mark = [&](unsigned short screen, long on) {
    ComPtr<IScreenColorItem> row;
    queryInterface(page->rowOfScreen(screen).Get(), row.ReleaseAndGetAddressOf());
    if (row) row->SetEditToggleState(on);
  };
  for (unsigned short sc : shown) mark(sc, 0);
  mark(shown[1], 1);
  mark(shown[2], 1);
  page->ApplyOneBrushSelection();
  EXPECT_EQ(counter->events83, 1);
  EXPECT_EQ(selected(shown[1]), SelectStatus_On);
  EXPECT_EQ(selected(shown[2]), SelectStatus_On);
  EXPECT_EQ(toggled(shown[2]), SelectStatus_On) << "the hidden marked screen is shown";
  if (shown.size() > 3) {
    EXPECT_NE(selected(shown[3]), SelectStatus_On);
  }
  for (unsigned short sc : shown) mark(sc, 0);
  counter->events83 = 0;
  page->ApplyOneBrushSelection();
  EXPECT_EQ(counter->events83, 0);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NE(selected(shown[i]), SelectStatus_On) << shown[i];
  observing->RemoveObserver(counter.Get());
}

// An Alt drop of one screen colour on another exchanges their colours in the current colorway
// (job 41), the page's colour rows then show them swapped.
TEST_F(PackagePage, AnAltDropExchangesTwoColours) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const std::vector<unsigned short> shown = shownScreens();
  const unsigned short a = shown[1], b = shown[3];
  ComPtr<IColorwayColor> colours;
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
  const auto xyzOf = [&](unsigned short s) {
    std::array<float, 3> v{};
    colours->GetXYZColor(s, &v[0], &v[1], &v[2]);
    return v;
  };
  const auto colourA = xyzOf(a), colourB = xyzOf(b);
  ASSERT_NE(colourA, colourB);
  drag::ScreenColorRecord r;
  r.list = drag::objectId(static_cast<ICustomHarrowgateCtrl*>(page->GetListControl()));
  r.design = drag::objectId(design.Get());
  r.itemId = unsigned(page->listIndexOf(a) + 1);
  r.screenNumber = short(a);
  Qt::DropAction action = Qt::MoveAction;
  _ListDropNotify n;
  n.kind = 10;
  n.list = static_cast<ICustomHarrowgateCtrl*>(page->GetListControl());
  n.itemId = unsigned(page->listIndexOf(b) + 1);
  n.action = &action;
  keys = Qt::AltModifier;
  const unsigned int before = doneCount();
  send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
  const unsigned short current = reads::currentColorway(reads::colorInfoOf(design.Get()).Get());
  const QByteArray head = Bytes().i32(41).u16(a).u16(current).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(head.size()), head);
  EXPECT_EQ(xyzOf(a), colourB);
  EXPECT_EQ(xyzOf(b), colourA);
}

// Ctrl-drop within the list duplicates the screen at the drop's place (job 33).
TEST_F(PackagePage, ACopyDropDuplicatesAScreen) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const std::vector<unsigned short> shown = shownScreens();
  drag::ScreenColorRecord r;
  r.list = drag::objectId(static_cast<ICustomHarrowgateCtrl*>(page->GetListControl()));
  r.design = drag::objectId(design.Get());
  r.itemId = unsigned(page->listIndexOf(shown[1]) + 1);
  r.screenNumber = short(shown[1]);
  Qt::DropAction action = Qt::CopyAction;
  _ListDropNotify n;
  n.kind = 10;
  n.list = static_cast<ICustomHarrowgateCtrl*>(page->GetListControl());
  n.itemId = unsigned(page->listIndexOf(shown[2]) + 1);
  n.upperHalf = 0;
  n.action = &action;
  const unsigned int before = doneCount();
  send(page, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r), reinterpret_cast<std::intptr_t>(&n));
  const QByteArray expected = Bytes().i32(33).u16(0).u16(shown[1]).i16(3).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(shownScreens().size(), shown.size() + 1);
}

}  // namespace
}  // namespace veyra::colorinfo::test
