// The frame's own tool entries: their update rules, the ruler switch of every design window,
// the frame messages of the child frames and the paint-cursor window made at creation.
#include <unistd.h>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/tools/cursor_dialogs.h"
#include "app/shell/frame/tools/cursor_store.h"
#include "frame_fixture.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/frame_tool_windows.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "platform/cancel_keys.h"
#include "tagfile/header_archiver.h"

namespace veyra::shell::test {
namespace {

// A view that writes down the ruler switches its child frame is sent.
class RulerView : public TestDesignView {
 public:
  using TestDesignView::TestDesignView;
  // Answers from the flag below, so that a test can make one chosen view busy.
  bool IsBusy() override { return busy; }
  bool busy = false;
  std::vector<long long> rulers;

 protected:
  // Keeps the ruler messages to itself and passes the rest on. The comparison with the type of
  // ShowRulers also makes the cast valid, since events of that type are FrameMessageEvents.
  bool event(QEvent* e) override {
    if (e->type() == frameEventType(msg::ShowRulers)) {
      rulers.push_back(static_cast<FrameMessageEvent*>(e)->wParam);
      return true;
    }
    return TestDesignView::event(e);
  }
};

// An installed colour harmony component.
class FakeHarmony : public ComObject<FakeHarmony, IHarmony> {
 public:
  // Static because the object is made by the factory in the class table and the test never holds a
  // pointer to it. It counts over all instances.
  static inline int shown = 0;
  HRESULT ShowDialog() override {
    ++shown;
    return S_OK;
  }
  HRESULT SetColorRGB(unsigned long) override { return S_OK; }
};

class FrameTools : public FrameFixture {
 protected:
  // Does the work of openView for a RulerView. The design is kept in designs for as long as the
  // fixture needs it, and the MDI area owns the view through its sub-window, so the returned
  // pointer must not be deleted.
  RulerView* openRulerView() {
    designs.push_back(
        veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("frame")) + QStringLiteral("/D.ziz"),
                                 {.width = 24, .height = 16, .minimal = true}));
    auto* view = new RulerView(designs.back());
    QMdiSubWindow* child = frame->mdiArea()->addSubWindow(view);
    child->show();
    // Made active explicitly, as the tests rely on the view opened last being the active one.
    frame->mdiArea()->setActiveSubWindow(child);
    return view;
  }
  // Brings the states up to date before reading, so a test can change a condition and ask straight
  // away.
  bool enabled(int id) {
    QAction* entry = frame->commands().action(id);
    frame->updateCommandStates();
    return entry->isEnabled();
  }
};

TEST_F(FrameTools, TheWindowsOfComponentsNotInstalledAreGreyedAndAnInstalledOneOpens) {
  for (int id : {cmd::ColourPicker, cmd::Harmony, cmd::FlexoWindow, cmd::CurveCalculator})
    EXPECT_FALSE(enabled(id)) << id;
  // Registering the class at run time is enough: the entry is enabled at the next update, without
  // a new frame.
  ASSERT_TRUE(ClassTable::instance().registerClass(
      {CLSID_Harmony,
       QStringLiteral("Veyra.Harmony.1"),
       {},
       {},
       [](REFIID riid, void** ppv) { return createComObject<FakeHarmony>(riid, ppv); },
       {}}));
  EXPECT_TRUE(enabled(cmd::Harmony));
  frame->commands().action(cmd::Harmony)->trigger();
  frame->commands().action(cmd::Harmony)->trigger();
  // Both triggers open the dialog although the clock was not moved between them. The one-second
  // repeat check of the module entries does not hold this entry back.
  EXPECT_EQ(FakeHarmony::shown, 2);
  ClassTable::instance().unregisterClass(CLSID_Harmony);
  EXPECT_TRUE(enabled(cmd::Harmony));  // the frame holds the one it made
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameTools, TheColourInformationEntryIsGreyedOnlyForExactlyNoColourInformation) {
  TestDesignView* view = openView();
  const struct {
    unsigned int mode;
    bool enabled;
  } cases[] = {{ColorInfoMode_None, true},
               {ColorInfoMode_NoColorInfo, false},
               {ColorInfoMode_NoColorInfo | ColorInfoMode_Edit, true}};
  // The third case sets NoColorInfo together with Edit and stays enabled, so the rule compares the
  // whole mode and does not test a single bit. The cast is needed because the combined value is a
  // plain unsigned int.
  for (const auto& c : cases) {
    ASSERT_EQ(view->pattern()->SetColorInfoMode(_EColorInfoMode(c.mode)), S_OK);
    EXPECT_EQ(enabled(cmd::ColorInfo), c.enabled) << c.mode;
  }
}

TEST_F(FrameTools, TheRulerSwitchNeedsADesignWindowNoBusyViewAndNoLockedDesign) {
  EXPECT_FALSE(enabled(cmd::Rulers));
  RulerView* first = openRulerView();
  RulerView* second = openRulerView();
  EXPECT_TRUE(enabled(cmd::Rulers));
  EXPECT_TRUE(frame->commands().action(cmd::Rulers)->isChecked());
  // One busy view anywhere is enough to grey the switch, because the switch is sent to all design
  // windows and not just to the active one.
  first->busy = true;  // not the active one
  EXPECT_FALSE(enabled(cmd::Rulers));
  first->busy = false;
  // This sets the frame's lock indicator alone; neither design is locked by the test.
  frame->SetLockIndicator(true);
  EXPECT_FALSE(enabled(cmd::Rulers));
  frame->SetLockIndicator(false);
  // Asserted because triggering a disabled action does nothing, and the lists below would then be
  // empty for the wrong reason.
  ASSERT_TRUE(enabled(cmd::Rulers));
  frame->commands().action(cmd::Rulers)->trigger();
  frame->commands().action(cmd::Rulers)->trigger();
  frame->commands().action(cmd::Rulers)->trigger();
  // The rulers are on at the start, so three triggers send 0, 1, 0. Both windows get the same
  // sequence, which keeps one switch true for all of them.
  EXPECT_EQ(first->rulers, (std::vector<long long>{0, 1, 0}));
  EXPECT_EQ(second->rulers, first->rulers);
  frame->updateCommandStates();
  EXPECT_FALSE(frame->commands().action(cmd::Rulers)->isChecked());
}

TEST_F(FrameTools, ChildFrameMessagesSetTheColourInformationFlagAndMoveMinimisedWindows) {
  TestDesignView* view = openView();
  // The message names no view: the flag goes to the active one, with 1 for on and 0 for off.
  QCoreApplication::postEvent(frame.get(), new FrameMessageEvent(msg::SetViewColorInfoEnabled, 1));
  drain();
  EXPECT_TRUE(view->colorInfoEnabled);
  QCoreApplication::postEvent(frame.get(), new FrameMessageEvent(msg::SetViewColorInfoEnabled, 0));
  drain();
  EXPECT_FALSE(view->colorInfoEnabled);

  QMdiSubWindow* child = frame->mdiArea()->currentSubWindow();
  child->showMinimized();
  drain();
  // Read after drain, so that the minimising has settled and the later moves are measured from a
  // resting place.
  const QPoint start = child->pos();
  frame->OnMoveMinimizedFrames(0, 99);  // from the first pair (-1, -1): down by 100
  EXPECT_EQ(child->pos(), start + QPoint(0, 100));
  frame->OnMoveMinimizedFrames(0, 99);  // the same pair: nothing
  // The step is the difference to the pair before: 89 - 99 = -10, which leaves the window 100 - 10
  // = 90 below its start. The first number goes from 0 to 5 and moves nothing sideways.
  frame->OnMoveMinimizedFrames(5, 89);
  EXPECT_EQ(child->pos(), start + QPoint(0, 90));
}

// A predefined cursor file of two categories: "Round" with 5 and 12 pixels, "Box" with 30.
QString writeCursorFile() {
  const QString path = veyra::test::freshDir(QStringLiteral("cursors")) + QStringLiteral("/PreDefCursor.csr");
  const ComPtr<IPreDefCursor> store = createInstance<IPreDefCursor>(CLSID_PreDefCursor);
  // The categories are numbered in the order they are added, so Round is 0 and Box is 1 in the
  // calls of add below.
  store->AddCategory(QStringLiteral("Round"));
  store->AddCategory(QStringLiteral("Box"));
  const auto add = [&](unsigned int category, _EBodyType body, unsigned int diameter) {
    const std::vector<unsigned int> overview(4, 0xFFFFFFu);
    // No fixed position is given (-1). The cursors come out in the order they were inserted, 5
    // before 12, and the selection test counts on that.
    store->InsertCursor(category, -1, body, SoftType_Linear, diameter, 100, 0, diameter, 100, 100, 0, 0, 0,
                        overview.data(), 2);
  };
  add(0, BodyType_Ellipse, 5);
  add(0, BodyType_Ellipse, 12);
  add(1, BodyType_Box, 30);
  CHeaderBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  store.As<ITagObject>()->SaveTagObj_COM(&file, VersionToSave_Current);
  // Closed before the path is handed out, as the frame opens the file again to read it.
  file.Close();
  return path;
}

class CursorWindows : public FrameTools {
 protected:
  // The brush manager is shared through a global, and it must be set before a frame with cursor
  // windows is made. The warning about missing cursors comes once and is then remembered, so it is
  // forgotten here to give each test its own first time.
  void SetUp() override {
    FrameTools::SetUp();
    ASSERT_EQ(createInstance<IBrushletMgr>(CLSID_BrushletMgr, brush.ReleaseAndGetAddressOf()), S_OK);
    DllSetBrushletMgr(brush.Get());
    forgetNoPredefinedCursorsWarning();
  }
  // The global is cleared before the base fixture takes its objects down, the reverse of SetUp.
  void TearDown() override {
    DllReleaseBrushletMgr();
    FrameTools::TearDown();
  }
  // A frame made anew over the cursor file path.
  CMainFrame& frameWithCursorFile(const QString& path) {
    // The path has to be in the settings before create, which reads it to decide between the two
    // cursor windows.
    settings->SetPreDefCursorFile(path);
    // The new frame replaces the fixture's one, so references from an earlier call end here. The
    // module and command managers are reused and keep what they recorded; the clock is left empty
    // instead of being the fixture's.
    frame = std::make_unique<CMainFrame>(
        CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
    EXPECT_TRUE(frame->create());
    return *frame;
  }
  // Reads the size back from the shared brush manager, so the tests see what painting would use
  // and not what a dialog displays.
  unsigned int diameter() {
    unsigned int d = 0, r = 0;
    brush->GetSize(&d, &r);
    return d;
  }
  ComPtr<IBrushletMgr> brush;
};

TEST_F(CursorWindows, AMissingOrUnreadableCursorFileWarnsOnceAndGivesTheCursorDialog) {
  const QString unreadable = writeCursorFile();
  // A file that exists and is well formed but cannot be opened must be handled like one that is
  // missing.
  QFile::setPermissions(unreadable, QFileDevice::Permissions());
  std::vector<QString> paths = {QString(), QStringLiteral("/nonexistent/PreDefCursor.csr")};
  if (geteuid() != 0) paths.push_back(unreadable);  // root reads it all the same
  for (const QString& path : paths) {
    CMainFrame& f = frameWithCursorFile(path);
    ASSERT_TRUE(f.cursorDialog()) << path.toStdString();
    // The type of the window shows which way was taken: without usable predefined cursors it is
    // the plain cursor dialog and not the selection dialog.
    EXPECT_TRUE(dynamic_cast<CCursorDialog*>(f.cursorDialog())) << path.toStdString();
    EXPECT_FALSE(f.cursorDialog()->isVisible());
  }
  // Two or three frames were made, and one warning was shown for all of them.
  EXPECT_EQ(shown->warnings, std::vector<int>{13});
  // The cursor dialog sets the plain cursor.
  frame->commands().action(cmd::PaintCursor)->trigger();
  EXPECT_TRUE(frame->cursorDialog()->isVisible());
  // A change of the spin box reaches the brush at once, with no button to press.
  frame->cursorDialog()->findChild<QSpinBox*>(QStringLiteral("diameter"))->setValue(40);
  EXPECT_EQ(diameter(), 40u);
}

TEST_F(CursorWindows, TheSelectionDialogListsTheFilesCursorsAndTheArrowsMoveTheBrush) {
  CMainFrame& f = frameWithCursorFile(writeCursorFile());
  CSelectCursorDialog* select = f.selectCursorDialog();
  ASSERT_TRUE(select);
  EXPECT_TRUE(shown->warnings.empty());
  auto* cursors = select->findChild<QListWidget*>(QStringLiteral("cursors"));
  // The list shows one category at a time: the two cursors of Round now, the single one of Box
  // after the change of category.
  ASSERT_EQ(cursors->count(), 2);
  EXPECT_TRUE(select->SetNextCursor());
  EXPECT_EQ(diameter(), 12u);
  // The moves stop at the ends and do not wrap; false tells the caller that nothing was moved.
  EXPECT_FALSE(select->SetNextCursor());  // the last of its category
  EXPECT_TRUE(select->SetNextCategory());
  EXPECT_EQ(cursors->count(), 1);
  EXPECT_EQ(diameter(), 30u);
  EXPECT_FALSE(select->SetNextCategory());
  EXPECT_TRUE(select->SetPreviousCategory());
  // A change of category selects its first cursor. Round was left at 12 pixels and comes back at
  // 5.
  EXPECT_EQ(diameter(), 5u);
  EXPECT_FALSE(select->SetPreviousCursor());
  // Both begin at 9, a value neither can have here, so the zeros must have come from the settings.
  // They are the indexes of the category and of the cursor within it.
  unsigned int category = 9;
  unsigned short nr = 9;
  settings->GetLastCursorCategory(&category);
  settings->GetLastCursorNr(&nr);
  EXPECT_EQ(category, 0u);
  EXPECT_EQ(nr, 0u);
}

}  // namespace
}  // namespace veyra::shell::test

namespace veyra::shell::test {
namespace {

// Keys reach the running plug-ins before the frame's accelerators, once per key however far
// Qt hands the event up; the cursor list takes the plain arrows of the focused view.
TEST_F(CursorWindows, KeysGoToThePlugInsFirstAndTheArrowsToTheCursorList) {
  CMainFrame& f = frameWithCursorFile(writeCursorFile());
  f.show();
  f.activateWindow();
  // Shortcuts and keyboard focus work in the active window, so the test cannot go on before the
  // window system has made the frame active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  TestDesignView* view = openTestView(f, designs);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setFocus();
  int saves = 0;
  // Stands in for an accelerator of the frame; saves tells whether the key got that far.
  QShortcut accelerator(QKeySequence(Qt::CTRL | Qt::Key_S), &f, [&] { ++saves; });
  int offered = 0;
  bool take = true;
  // A result other than 0 means that a plug-in took the key. Other keys are let through uncounted,
  // so offered concerns S alone, without the Ctrl that is pressed with it.
  cmdMgr->preTranslate = [&](QEvent* e) {
    if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_S) return 0L;
    ++offered;
    return take ? 1L : 0L;
  };
  QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 0);
  // One click is a press and a release, and Qt may offer a press to the view and then to its
  // parents. The plug-ins must still see it once, or they would act several times on one key.
  EXPECT_EQ(offered, 1);
  take = false;
  QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(offered, 2);
  // Removed because the callback refers to local variables, and so that the arrow keys below meet
  // no plug-in.
  cmdMgr->preTranslate = nullptr;

  // The first three cases each break one condition and leave the brush at 5: the dialog is hidden,
  // Shift is held, or a selection is being fetched. With all of them met the right arrow moves on
  // to 12.
  const struct {
    bool dialogShown;
    Qt::KeyboardModifiers modifiers;
    char fetching;
    unsigned int diameter;  // the brush afterwards, from 5 pixels
  } cases[] = {{false, Qt::NoModifier, 0, 5},
               {true, Qt::ShiftModifier, 0, 5},
               {true, Qt::NoModifier, 1, 5},
               {true, Qt::NoModifier, 0, 12}};
  for (const auto& c : cases) {
    // Forward and back puts the brush at 5 whatever the case before left. Going back alone would
    // return false at the first cursor without a move.
    f.selectCursorDialog()->SetNextCursor();
    f.selectCursorDialog()->SetPreviousCursor();  // the brush at the first cursor
    f.selectCursorDialog()->setVisible(c.dialogShown);
    view->itf->selectionFetched = c.fetching;
    // Given again in each round, as showing the dialog may have taken the keyboard from the view.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right, c.modifiers);
    EXPECT_EQ(diameter(), c.diameter) << c.dialogShown << " " << c.fetching;
  }
}

// F2 gives the keyboard to the active view, or to the frame without one; F8 is a hot-key event
// of the active design whatever widget has the keyboard.
TEST_F(CursorWindows, F2FocusesTheActiveViewAndF8IsAHotKeyEventOfItsDesign) {
  CMainFrame& f = frameWithCursorFile(writeCursorFile());
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(&f, Qt::Key_F8);  // no design: nothing to tell
  TestDesignView* view = openTestView(f, designs);
  view->setFocusPolicy(Qt::StrongFocus);
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(view->pattern(), observing.ReleaseAndGetAddressOf()), S_OK);
  // The view's interface observes the design, so informed fills up only if the frame tells the
  // design and the design tells its observers.
  ASSERT_EQ(observing->AddObserver(view->itf.Get()), S_OK);
  QLineEdit elsewhere(&f);
  elsewhere.show();
  elsewhere.setFocus();
  QTest::keyClick(&elsewhere, Qt::Key_F8);
  // Exactly one event for a press and a release, although the keyboard was with a line edit and
  // not with the view.
  ASSERT_EQ(view->itf->informed.size(), 1u);
  EXPECT_EQ(view->itf->informed[0].first, ObserverEvent_HotKeyPressed);
  EXPECT_EQ(view->itf->informed[0].second, (std::vector<unsigned char>{0x77, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(elsewhere.text().isEmpty());
  QTest::keyClick(&elsewhere, Qt::Key_F2);
  EXPECT_TRUE(view->hasFocus());

  // Esc is a cancel key of long loops while it is down and once after it went down.
  (void)cancelKeyRequested();
  QTest::keyPress(view, Qt::Key_Escape);
  // Asked twice while the key is held: the first answer does not use the key up, so a long loop
  // can ask as often as it likes.
  EXPECT_TRUE(cancelKeyRequested());
  EXPECT_TRUE(cancelKeyRequested());
  QTest::keyRelease(view, Qt::Key_Escape);
  // The press was already reported while the key was down, so nothing is left over after the
  // release.
  EXPECT_FALSE(cancelKeyRequested());
  QTest::keyClick(view, Qt::Key_Escape);
  // Press and release are both over before the first question. The press is remembered until it is
  // asked for once, so a short tap between two questions of a loop is not lost.
  EXPECT_TRUE(cancelKeyRequested());
  EXPECT_FALSE(cancelKeyRequested());
  // The test added the observer, so it takes it away again before the view goes.
  observing->RemoveObserver(view->itf.Get());
}

TEST_F(FrameTools, TheSuppressedHotKeysAreKeptUpToThirtyTwo) {
  // More keys than the frame keeps, each with its own value, so that a kept entry can be told by
  // its number.
  std::vector<unsigned int> keys(40), flags(40, 1);
  for (unsigned int i = 0; i < keys.size(); ++i) keys[i] = 100 + i;
  frame->SetSuppressedHotKeys(keys.data(), flags.data(), 3);
  EXPECT_EQ(frame->suppressedHotKeyCount(), 3);
  frame->SetSuppressedHotKeys(keys.data(), flags.data(), 40);
  // A new call replaces the list: 32 remain and not 3 + 32. The last kept index is 31 with the key
  // 100 + 31 = 131; the other eight keys are dropped.
  EXPECT_EQ(frame->suppressedHotKeyCount(), 32);
  EXPECT_EQ(frame->suppressedHotKey(31), 131u);
  // A count of 0 empties the list and the null arrays are not read. Asking for an index past the
  // end then gives 0.
  frame->SetSuppressedHotKeys(nullptr, nullptr, 0);
  EXPECT_EQ(frame->suppressedHotKeyCount(), 0);
  EXPECT_EQ(frame->suppressedHotKey(0), 0u);
}

}  // namespace
}  // namespace veyra::shell::test

namespace veyra::shell::test {
namespace {

// Help > Plug-ins lists every module of the module manager with the kind and the library of
// its class.
TEST_F(FrameTools, ThePlugInListNamesEachModulesKindAndLibrary) {
  const std::vector<PlugInRow> rows = frame->plugInRows();
  // Searched by module number, so the test does not depend on the order of the rows.
  const auto colourInfo = std::ranges::find(rows, 4113, &PlugInRow::moduleNr);
  ASSERT_NE(colourInfo, rows.end());
  EXPECT_EQ(colourInfo->name, QStringLiteral("Colour information"));
  EXPECT_EQ(colourInfo->kind, QStringLiteral("Function"));
  EXPECT_TRUE(colourInfo->library.endsWith(QStringLiteral("/frametest_host_commands.so")))
      << colourInfo->library.toStdString();
  // Stays -1 if no dialog or no list turns up, which can never equal the number of rows.
  int listed = -1;
  // The dialog is modal and trigger does not return while it is open. The timer fires in the
  // dialog's own event loop, counts the rows and closes it; without the close the test would hang.
  QTimer::singleShot(0, [&] {
    auto* list = qApp->activeModalWidget() ? qApp->activeModalWidget()->findChild<QTreeWidget*>() : nullptr;
    if (list) listed = list->topLevelItemCount();
    if (qApp->activeModalWidget()) qApp->activeModalWidget()->close();
  });
  frame->commands().action(cmd::PluginInfo)->trigger();
  EXPECT_EQ(listed, int(rows.size()));
}

}  // namespace
}  // namespace veyra::shell::test
