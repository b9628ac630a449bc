// Design windows: the rulers around the view, the bars and their stored placement, the
// title bar's tooltip text, and the close of one window and of the whole frame.
#include <QAction>
#include <QCoreApplication>

#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/childframes/caption_tip.h"
#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/child_frame_placement.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/dialog_sizing_bar.h"
#include "app/shell/childframes/rulers/ruler_view.h"
#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/tests/frame_document_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/raw_data.h"
#include "services/service_registry/service_registry.h"
#include "settings/display_info.h"
#include "testsupport/temp_env.h"

namespace veyra::app {
namespace child_frame_test {
namespace {

// Keeps the registry around the base fixture's whole life: it is fetched before the base sets up
// and let go after the base has torn down, so the frame and documents are built and destroyed
// while the settings are reachable. Tests get their windows from open() and then drive them
// through the frame, the child frame or the settings.
class ChildFrameTest : public FrameDocumentTest {
 protected:
  void SetUp() override {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    // A failed ASSERT returns from SetUp at once, so the base is not set up without settings and
    // the test body does not run.
    ASSERT_TRUE(settings);
    FrameDocumentTest::SetUp();
  }
  void TearDown() override {
    FrameDocumentTest::TearDown();
    DllReleaseVeyraRegistry();
  }
  // Opens a saved design of that name through the documents and clears its modified flag, so a
  // later close has no change to ask about unless the test sets the flag itself. The title is
  // renewed after the flag is cleared, not before. Gives null when the open fails, so callers
  // assert on the result before they touch the window.
  CDocWindow* open(const QString& name) {
    const QString file = savedDesign(name);
    CDocWindow* w = docs.OpenDocumentFile(file);
    if (w) {
      w->document().pattern()->SetModifiedFlag(0);
      w->document().SetTitle();
    }
    return w;
  }

  ComPtr<IGeneralSettings> settings;
};

// The rulers hide by shrinking, the top one to height 0 and the left one to width 0. A shown grid
// outranks ShowRulers(false), so the same call is made twice: with the grid on the rulers keep
// their thickness, with the grid off they go. ShowRulers(true) brings them back although the grid
// is still off.
TEST_F(ChildFrameTest, RulersHideUnlessTheViewShowsItsGrid) {
  CDocWindow* w = open(QStringLiteral("rulers.ziz"));
  ASSERT_NE(w, nullptr);
  CChildFrame& child = w->childFrame();
  EXPECT_EQ(child.topRuler()->height(), rulers::CRulerView::kThickness);
  EXPECT_EQ(child.leftRuler()->width(), rulers::CRulerView::kThickness);
  EXPECT_EQ(frame.GetActiveVeyraView(), child.view());
  child.view()->setGridShown(true);
  child.ShowRulers(false);
  EXPECT_TRUE(child.rulersShown());
  EXPECT_EQ(child.topRuler()->height(), rulers::CRulerView::kThickness);
  child.view()->setGridShown(false);
  child.ShowRulers(false);
  EXPECT_FALSE(child.rulersShown());
  EXPECT_EQ(child.topRuler()->height(), 0);
  EXPECT_EQ(child.leftRuler()->width(), 0);
  child.ShowRulers(true);
  EXPECT_EQ(child.leftRuler()->width(), rulers::CRulerView::kThickness);
}

// CreateDockingBar returns the index of the new bar, 0 to 5 in order of creation, and the object
// name is 200 plus that index; the colour-information bar is 199. Qt identifies dock widgets by
// object name when it saves a window's state, so these numbers must stay distinct.
TEST_F(ChildFrameTest, BarsAreNamedByIdAndSixAreKeptHiddenWithoutVectorObjects) {
  CDocWindow* w = open(QStringLiteral("bars.ziz"));
  ASSERT_NE(w, nullptr);
  CChildFrame& child = w->childFrame();
  EXPECT_EQ(CChildFrame::frames().size(), 1);
  EXPECT_EQ(child.colorInfoBar()->objectName(), QStringLiteral("199"));
  EXPECT_FALSE(child.colorInfoBar()->isVisible());
  // Only the first bar gets kind 1, the others kind 0. The lock checks at the end rest on this:
  // bar 0 follows the lock, bar 1 does not.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(child.CreateDockingBar(i == 0 ? 1 : 0, new QWidget, 252, QStringLiteral("Grid"), Qt::RightDockWidgetArea),
              i);
  ASSERT_EQ(child.dockingBarCount(), 6);
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(child.dockingBar(i), nullptr);
    EXPECT_EQ(child.dockingBar(i)->objectName(), QString::number(200 + i));
    EXPECT_TRUE(child.dockingBar(i)->isHidden()) << i;
  }
  // One past the last index gives null, so a caller can test the pointer instead of the count.
  EXPECT_EQ(child.dockingBar(6), nullptr);
  child.ShowDockingBar(6);  // no such bar: nothing happens
  // Captions carry the design's title; the lock reaches the vector bar and the colour bar only.
  child.UpdateCaptions();
  EXPECT_EQ(child.dockingBar(2)->windowTitle(), QStringLiteral("Grid - [bars.ziz]"));
  // A caption is built afresh from the bar's own name, not from the text it shows now. A second
  // update would otherwise give "Grid - [bars.ziz] - [bars.ziz]".
  child.UpdateCaptions();
  EXPECT_EQ(child.dockingBar(2)->windowTitle(), QStringLiteral("Grid - [bars.ziz]"));
  EXPECT_EQ(child.colorInfoBar()->windowTitle(), QStringLiteral("[32916] - [bars.ziz]"));
  child.BroadcastToBars(true);
  EXPECT_TRUE(child.colorInfoBar()->locked());
  EXPECT_TRUE(child.dockingBar(0)->locked());
  EXPECT_FALSE(child.dockingBar(1)->locked());
}

// A Save As renames the design: its bars' captions follow at once, not only when a bar is
// shown again or the title bar's tip is asked.
TEST_F(ChildFrameTest, BarCaptionsFollowASaveUnderAnotherName) {
  CDocWindow* w = open(QStringLiteral("first.ziz"));
  ASSERT_NE(w, nullptr);
  CChildFrame& child = w->childFrame();
  const int bar = child.CreateDockingBar(CChildFrame::kVectorInfoKind, new QWidget, 252,
                                         QStringLiteral("Vector information"), Qt::RightDockWidgetArea);
  child.UpdateCaptions();
  ASSERT_EQ(child.dockingBar(bar)->windowTitle(), QStringLiteral("Vector information - [first.ziz]"));
  // The queued path is the answer to the question for a file name, so it has to be there before
  // the command runs.
  saveAnswers.push_back(path(QStringLiteral("second.ziz")));
  w->onCommand(shell::cmd::FileSaveAs);
  // Checked first, so that a save that wrote nothing is not mistaken for a caption that failed to
  // follow. UpdateCaptions is not called by the test after the command: the save itself must bring
  // both captions up to date.
  ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("second.ziz"))));
  EXPECT_EQ(child.dockingBar(bar)->windowTitle(), QStringLiteral("Vector information - [second.ziz]"));
  EXPECT_EQ(child.colorInfoBar()->windowTitle(), QStringLiteral("[32916] - [second.ziz]"));
}

// The listener records each report. Comparing the whole vector catches a missing, swapped or
// repeated report: one show and one hide must give exactly true, false.
TEST_F(ChildFrameTest, ShowingAndHidingABarTellsTheFrame) {
  CDocWindow* w = open(QStringLiteral("shown.ziz"));
  ASSERT_NE(w, nullptr);
  // Qt counts a widget as visible only while its ancestors are shown, so without this the bar
  // could not become visible.
  frame.show();
  std::vector<bool> told;
  w->childFrame().setBarShowListener([&](bool shown) { told.push_back(shown); });
  w->childFrame().ShowColorInfoDockingWindow();
  w->childFrame().HideColorInfoDockingWindow();
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// The view's interface reaches its design window's colour-information bar (the commands
// show and hide it through it).
TEST_F(ChildFrameTest, TheViewShowsAndHidesItsWindowsColourInformationBar) {
  CDocWindow* w = open(QStringLiteral("bar.ziz"));
  ASSERT_NE(w, nullptr);
  frame.show();
  IVeyraView* view = w->childFrame().view()->veyraView();
  ASSERT_NE(view, nullptr);
  // The argument works as a flag: 1 shows the bar, 0 hides it.
  ASSERT_EQ(view->DisplayCIDockingWindow(1), S_OK);
  EXPECT_TRUE(w->childFrame().colorInfoBar()->isVisible());
  ASSERT_EQ(view->DisplayCIDockingWindow(0), S_OK);
  EXPECT_FALSE(w->childFrame().colorInfoBar()->isVisible());
}

// Another design in the window: the document takes its identity at once, the bars their
// captions once the design is valid.
TEST_F(ChildFrameTest, ADesignChangeReloadsTheIdentityAndALaterValidityTheCaptions) {
  CDocWindow* w = open(QStringLiteral("before.ziz"));
  ASSERT_NE(w, nullptr);
  CChildFrame& child = w->childFrame();
  child.UpdateLayoutIfDirty();
  IPattern* design = w->document().pattern();
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  const GUID id = GUID::parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  ASSERT_EQ(raw->SetProjectIdentification(id), S_OK);
  // The new name lies in another folder, yet the caption expected at the end holds the bare file
  // name.
  ASSERT_EQ(design->SetName(veyra::test::freshDir(QStringLiteral("renamed")) + QStringLiteral("/after.ziz")), S_OK);
  views::ViewIdentity& view = child.view()->identity();
  // The observer call is made by hand, so the test decides when each of the two events arrives.
  // After this first one the document has the new identification while the caption still names
  // before.ziz.
  ASSERT_EQ(view.InformedAction(0, ObserverEvent_PatternChanged, nullptr, 0), S_OK);
  EXPECT_EQ(w->document().m_ProjectIdentification, id);
  EXPECT_EQ(child.colorInfoBar()->windowTitle(), QStringLiteral("[32916] - [before.ziz]"));
  const unsigned char valid = 1;
  // The validity travels as a single byte with its length, 1. The cast is needed because the
  // parameter is not const.
  ASSERT_EQ(view.InformedAction(0, ObserverEvent_PatternValidityChanged, const_cast<unsigned char*>(&valid), 1), S_OK);
  EXPECT_EQ(child.colorInfoBar()->windowTitle(), QStringLiteral("[32916] - [after.ziz]"));
}

// Without a listener of its own the child frame tells the main frame, which sets the active
// view's colour-information flag; the frame's ruler switch reaches every design window.
TEST_F(ChildFrameTest, TheFramesRulerSwitchReachesEveryWindowAndABarShownSetsTheViewsFlag) {
  CDocWindow* a = open(QStringLiteral("ra.ziz"));
  CDocWindow* b = open(QStringLiteral("rb.ziz"));
  ASSERT_TRUE(a && b);
  frame.show();
  QAction* rulers = frame.commands().action(shell::cmd::Rulers);
  // A disabled QAction ignores trigger(), so the command states are brought up to date first and
  // the enabled state is asserted.
  frame.updateCommandStates();
  ASSERT_TRUE(rulers->isEnabled());
  rulers->trigger();
  EXPECT_FALSE(a->childFrame().rulersShown());
  EXPECT_FALSE(b->childFrame().rulersShown());
  EXPECT_FALSE(b->childFrame().topRuler()->isVisible());
  rulers->trigger();
  EXPECT_TRUE(a->childFrame().rulersShown());
  EXPECT_TRUE(b->childFrame().topRuler()->isVisible());

  // A bar's report sets the flag on the active view, so b must be the active window before its bar
  // is shown; otherwise the flag read below would belong to a.
  frame.mdiArea()->setActiveSubWindow(b);
  b->childFrame().ShowColorInfoDockingWindow();
  // Lets pending events run before the flag is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.GetActiveVeyraView()->colorInfoEnabled);
  b->childFrame().HideColorInfoDockingWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame.GetActiveVeyraView()->colorInfoEnabled);
}

// Each round stores a pair of styles, opens a window that takes them up, and then overwrites both
// settings with 9. Finding the first pair again after the close proves that the close wrote them
// from the bars' real places. For {1, 2} the settings go 1/2, then 9/9, then 1/2.
TEST_F(ChildFrameTest, PlacementsAreStoredWhenTheWindowCloses) {
  struct Case {
    int colorStyle, vectorStyle;
  };
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{1, 3}, Case{0, 1}}) {
    ASSERT_EQ(settings->SetDockColorInfoStyle(c.colorStyle), S_OK);
    ASSERT_EQ(settings->SetDockVectorInfoStyle(c.vectorStyle), S_OK);
    ASSERT_EQ(settings->SetDockColorInfoStyle(7), S_OK);  // an unknown style docks right
    // Puts the case's style back over the 7, because the window reads the setting when it opens.
    ASSERT_EQ(settings->SetDockColorInfoStyle(c.colorStyle), S_OK);
    CDocWindow* w = open(QStringLiteral("place.ziz"));
    ASSERT_NE(w, nullptr);
    // The vector bar exists only once it is created, so this must come before the settings are
    // overwritten, or it would be placed by 9.
    w->childFrame().CreateDockingBar(1, new QWidget, 255, QStringLiteral("Vector"), Qt::RightDockWidgetArea);
    ASSERT_EQ(settings->SetDockColorInfoStyle(9), S_OK);
    ASSERT_EQ(settings->SetDockVectorInfoStyle(9), S_OK);
    EXPECT_TRUE(w->close());
    // No case uses -1, so a read that delivers nothing cannot pass for a stored style.
    int color = -1, vector = -1;
    settings->GetDockColorInfoStyle(&color);
    settings->GetDockVectorInfoStyle(&vector);
    EXPECT_EQ(color, c.colorStyle);
    EXPECT_EQ(vector, c.vectorStyle);
  }
  EXPECT_TRUE(CChildFrame::frames().isEmpty());
}

// A style number turns into an area and a floating flag, and back again. For the vector bar an
// unknown number such as 7 falls back to the area the caller passes in. Floating wins over the
// area on the way back: the bottom area gives 3 when docked and 4 when floating.
TEST(ChildFramePlacement, StylesAndFloatingPositions) {
  EXPECT_EQ(colorInfoPlacement(1).area, Qt::LeftDockWidgetArea);
  EXPECT_EQ(colorInfoPlacement(5).area, Qt::RightDockWidgetArea);
  EXPECT_TRUE(colorInfoPlacement(2).floating);
  EXPECT_EQ(vectorInfoPlacement(7, Qt::LeftDockWidgetArea).area, Qt::LeftDockWidgetArea);
  EXPECT_TRUE(vectorInfoPlacement(4, Qt::RightDockWidgetArea).floating);
  EXPECT_EQ(vectorInfoStyle({Qt::BottomDockWidgetArea, false}), 3);
  EXPECT_EQ(vectorInfoStyle({Qt::BottomDockWidgetArea, true}), 4);
  EXPECT_EQ(colorInfoStyle({Qt::TopDockWidgetArea, false}), 0);
  const QRect desktop(0, 0, 3840, 1080), first(0, 0, 1920, 1080);
  struct Case {
    QPoint stored, expected;
  };
  // Each axis is judged by itself. With this desktop x may run from -80 to 3840 - 80 = 3760 and y
  // from 0 to 1080 - 80 = 1000; a coordinate outside is replaced by the middle of the first
  // monitor, 960 or 540. So {10, 1001} keeps its x and becomes {10, 540}, while {5000, -5} loses
  // both.
  for (const Case c : {Case{{100, 100}, {100, 100}}, Case{{-80, 0}, {-80, 0}}, Case{{-81, 0}, {960, 0}},
                       Case{{3761, 1001}, {960, 540}}, Case{{3760, 1000}, {3760, 1000}}, Case{{5000, -5}, {960, 540}},
                       Case{{10, 1001}, {10, 540}}})
    EXPECT_EQ(correctedFloatPosition(c.stored, desktop, first), c.expected) << c.stored.x() << "," << c.stored.y();
}

// A new design window covers the work area less 30 pixels of height; on a dual-head
// workstation with the frame maximised it keeps beside or within the design monitor; with
// the frame minimised it is 500 x 400.
TEST(NewChildPlacement, CoversTheWorkAreaOrKeepsToTheDesignMonitor) {
  const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
  // The frame's fields are maximised, minimised, dual-head and the design monitor. The 30 pixels
  // come off only when the client is higher than 30: 30 stays 30, 31 becomes 1. With the design
  // monitor on the left, a client 3190 wide leaves 3190 - 1920 = 1270 from x = 1920; with it on
  // the right, the window starts at 0 and takes that monitor's width, 1280.
  const struct {
    QSize client;
    FramePlacement frame;
    QRect expected;
  } cases[] = {
      {{1000, 700}, {}, {0, 0, 1000, 670}},
      {{1000, 30}, {}, {0, 0, 1000, 30}},
      {{1000, 31}, {}, {0, 0, 1000, 1}},
      {{3190, 1000}, {true, false, true, left}, {1920, 0, 1270, 970}},
      {{3190, 1000}, {true, false, true, right}, {0, 0, 1280, 970}},
      {{1920, 1000}, {true, false, true, left}, {0, 0, 1920, 970}},  // not wider than the monitor
      {{3190, 1000}, {true, false, false, left}, {0, 0, 3190, 970}},
      {{3190, 1000}, {false, false, true, left}, {0, 0, 3190, 970}},  // not maximised
      {{0, 0}, {false, true, false, {}}, {0, 0, 500, 400}},
  };
  for (const auto& c : cases) EXPECT_EQ(newChildGeometry(c.client, c.frame), c.expected) << c.client.width();
}

TEST_F(ChildFrameTest, ANewDesignWindowCoversTheWorkArea) {
  frame.resize(900, 600);
  frame.show();
  // The layout must have run before the window opens, since the new window is sized from the
  // viewport as it is then.
  QCoreApplication::processEvents();
  CDocWindow* w = open(QStringLiteral("covers.ziz"));
  ASSERT_NE(w, nullptr);
  const QSize client = frame.mdiArea()->viewport()->size();
  // Keeps the client well above the height up to which the 30 pixels are not taken off.
  ASSERT_GT(client.height(), 100);
  EXPECT_EQ(w->geometry(), QRect(0, 0, client.width(), client.height() - 30));
}

// Two monitors side by side as the display probe gives them; the design monitor is the first.
class DualHeadChildFrameTest : public ChildFrameTest {
 protected:
  void SetUp() override {
    // Installed before the base sets up, so the frame is already built against the two monitors.
    // The call returns the probe that was there before; TearDown puts it back last, so later tests
    // see the real displays again.
    previous_ = settings::setDisplayProbe([] {
      settings::DisplayInfo d;
      d.monitors = {{0, 0, 400, 600}, {400, 0, 800, 600}};
      return d;
    });
    ChildFrameTest::SetUp();
  }
  void TearDown() override {
    ChildFrameTest::TearDown();
    settings::setDisplayProbe(previous_);
  }
  settings::DisplayProbe previous_ = nullptr;
};

TEST_F(DualHeadChildFrameTest, InAMaximisedFrameANewDesignWindowKeepsBesideTheDesignMonitor) {
  frame.showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame.isMaximized());
  CDocWindow* w = open(QStringLiteral("beside.ziz"));
  ASSERT_NE(w, nullptr);
  const QSize client = frame.mdiArea()->viewport()->size();
  // The rule for two monitors applies only to a client wider than the design monitor, here 400. A
  // narrower one would get the full width from x = 0.
  ASSERT_GT(client.width(), 400);
  EXPECT_EQ(w->geometry(), QRect(400, 0, client.width() - 400, client.height() - 30));
}

TEST_F(ChildFrameTest, InAMinimisedFrameANewDesignWindowIs500By400) {
  frame.showMinimized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame.isMinimized());
  CDocWindow* w = open(QStringLiteral("small.ziz"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->geometry(), QRect(0, 0, 500, 400));
}

// The band colour goes from a to b in 64 steps, a + (b - a) * i / 64 for each channel. Blue at 32
// is 200 - 192 / 2 = 104; at 63 it is 200 - 189 = 11, so the last band stops one step short of b.
// A bar keeps on the desktop while 80 pixels remain reachable at the sides and below: x = -100
// with width 180 leaves 80, x = -101 only 79. Above the top edge nothing is allowed, not even one
// pixel.
TEST(SizingBar, CaptionBandsAndTheDesktopRule) {
  const QColor a(0, 100, 200), b(64, 164, 8);
  EXPECT_EQ(captionBandColor(a, b, 0), a);
  EXPECT_EQ(captionBandColor(a, b, 32), QColor(32, 132, 104));
  EXPECT_EQ(captionBandColor(a, b, 63), QColor(63, 163, 11));
  const QRect desktop(0, 0, 1000, 800);
  EXPECT_TRUE(keepsOnDesktop({-100, 0, 180, 50}, desktop));
  EXPECT_FALSE(keepsOnDesktop({-101, 0, 180, 50}, desktop));
  EXPECT_TRUE(keepsOnDesktop({920, 720, 50, 50}, desktop));
  EXPECT_FALSE(keepsOnDesktop({921, 0, 50, 50}, desktop));
  EXPECT_FALSE(keepsOnDesktop({0, 721, 50, 50}, desktop));
  EXPECT_FALSE(keepsOnDesktop({0, -1, 50, 50}, desktop));
}

TEST(SizingBar, AFloatingBarDraggedOffTheDesktopStays) {
  QMainWindow window;
  // The window is the bar's parent and deletes it, so the test must not.
  auto* bar = new CDialogSizingBar(new QWidget, 235, QStringLiteral("Bar"), &window);
  window.addDockWidget(Qt::RightDockWidgetArea, bar);
  window.show();
  bar->setFloating(true);
  const QRect desktop = desktopArea();
  // This allowed position is the one the bar has to return to. The next move leaves about ten
  // pixels on the desktop, fewer than the 80 needed, and is undone.
  bar->move(desktop.topLeft() + QPoint(100, 100));
  bar->move(desktop.right() - 10, desktop.top() + 100);
  EXPECT_EQ(bar->pos(), desktop.topLeft() + QPoint(100, 100));
  bar->SetLocked(true);
  EXPECT_TRUE(bar->locked());
  EXPECT_GE(bar->minimumWidth(), CDialogSizingBar::kMinWidth);
}

// A pair without a format gives 0, and its text is empty. In the texts, the third number replaces
// the precision in "%.2f", so 3 turns 25.4 into 25.400. Inches come from the millimetres, 7.62 /
// 25.4 = 0.3, and resolutions go the other way, 8 * 25.4 = 203.2. Pixels fill whole-number places
// and ignore the precision. A "%d" left without a value stays as it stands, while "%%" becomes one
// percent sign.
TEST(CaptionTip, FormatByUnitWithTheDecimals) {
  EXPECT_EQ(captionTipFormat(0, 0), 61484);
  EXPECT_EQ(captionTipFormat(0, 1), 61485);
  EXPECT_EQ(captionTipFormat(1, 0), 61505);
  EXPECT_EQ(captionTipFormat(1, 1), 61486);
  EXPECT_EQ(captionTipFormat(1, 2), 61486);
  EXPECT_EQ(captionTipFormat(0, 2), 0);
  DesignFacts f;
  f.name = QStringLiteral("/d/a.ziz");
  f.widthPx = 200, f.heightPx = 100, f.dropPx = 50;
  f.widthMm = 25.4, f.heightMm = 12.7, f.dropMm = 7.62;
  f.resX = 8, f.resY = 4, f.megabytes = 1.5;
  const QString fmt = QStringLiteral("%s\n%.2f x %.2f (%.2f)\n%.2f/%.2f\n%.2f MB %d%%");
  EXPECT_EQ(captionTipText(fmt, 0, 1, 3, f),
            QStringLiteral("/d/a.ziz\n25.400 x 12.700 (7.620)\n8.000/4.000\n1.500 MB %d%"));
  EXPECT_EQ(captionTipText(fmt, 1, 2, 1, f), QStringLiteral("/d/a.ziz\n1.0 x 0.5 (0.3)\n203.2/101.6\n1.5 MB %d%"));
  EXPECT_EQ(captionTipText(QStringLiteral("%s %d %d %d"), 0, 0, 2, f), QStringLiteral("/d/a.ziz 200 100 50"));
  EXPECT_EQ(captionTipText(fmt, 0, 2, 2, f), QString());
}

TEST_F(ChildFrameTest, WindowsTileInRowsOrColumnsAndCascade) {
  CDocWindow* a = open(QStringLiteral("ta.ziz"));
  CDocWindow* b = open(QStringLiteral("tb.ziz"));
  ASSERT_TRUE(a && b);
  frame.resize(900, 700);
  frame.show();
  // An ASSERT inside a lambda leaves only the lambda; the test goes on with the geometry checks,
  // which then fail as well.
  auto run = [&](int id) {
    frame.updateCommandStates();
    ASSERT_TRUE(frame.commands().action(id)->isEnabled()) << id;
    frame.commands().action(id)->trigger();
  };
  const QRect area = frame.mdiArea()->viewport()->rect();
  run(shell::cmd::WindowTileHorz);
  EXPECT_EQ(a->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  // Only the top and the width of the second window are compared, so it stays open which window
  // takes the odd pixel when the height does not halve evenly.
  EXPECT_EQ(b->geometry().top(), area.height() / 2);
  EXPECT_EQ(b->geometry().width(), area.width());
  run(shell::cmd::WindowTileVert);
  EXPECT_EQ(a->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  EXPECT_EQ(b->geometry().left(), area.width() / 2);
  run(shell::cmd::WindowCascade);
  EXPECT_LT(a->geometry().top(), b->geometry().top());
  EXPECT_EQ(frame.commands().action(shell::cmd::FileOpen)->shortcut(), QKeySequence(QKeySequence::Open));
}

// The frame's close asks every changed design once; a Cancel keeps every window.
TEST_F(ChildFrameTest, FrameCloseAsksEachChangedDesignOnceAndCancelEndsIt) {
  CDocWindow* a = open(QStringLiteral("a.ziz"));
  CDocWindow* plain = open(QStringLiteral("plain.ziz"));
  CDocWindow* b = open(QStringLiteral("b.ziz"));
  ASSERT_TRUE(a && plain && b);
  // Read before anything changes, to show at the end that answering No wrote nothing to the file.
  const QByteArray before = bytes(path(QStringLiteral("a.ziz")));
  a->document().pattern()->SetModifiedFlag(1);
  b->document().pattern()->SetModifiedFlag(1);
  frame.show();
  texts().answers = {IDCANCEL};
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 3);
  // The question count runs on over all three closes: 1 after the first, 1 + 2 = 3 after the
  // second, 3 + 2 = 5 after the third. A question about the unchanged design would raise it.
  EXPECT_EQ(texts().numbers(QStringLiteral("question")).size(), 1u);
  // The No for the first design must not close its window yet, because the Cancel that follows
  // keeps all three. Windows may therefore go only after the last answer is in.
  texts().answers = {IDNO, IDCANCEL};
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 3);
  EXPECT_EQ(texts().numbers(QStringLiteral("question")).size(), 3u);
  texts().answers = {IDNO, IDYES};
  EXPECT_TRUE(frame.close());
  EXPECT_EQ(texts().numbers(QStringLiteral("question")).size(), 5u);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(bytes(path(QStringLiteral("a.ziz"))), before);
}

}  // namespace
}  // namespace child_frame_test
}  // namespace veyra::app
