// The frame as it is created: the three toolbars, their menu buttons and zoom combos, the
// status panes, the re-initialise request, the user images and the docking of the bars.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include "app/shell/frame/commands/command_icons.h"
#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/workspace/workspace_layout.h"
#include "app/shell/frame/workspace/workspace_state.h"
#include "frame_fixture.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/interfaces/text_manager.h"
#include "platform/registry.h"
#include "testsupport/fake_font_manager.h"

namespace veyra::shell::test {
namespace {

using FrameLayout = FrameFixture;

// The bar's buttons as the resource lists them: command ids, 0 for separators.
std::vector<int> buttonsOf(QToolBar* bar) {
  std::vector<int> ids;
  // An action's object name is its command id written as decimal text. A name that is no number
  // would also come out as 0 and so look like a separator.
  for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : a->objectName().toInt());
  return ids;
}

// Comparing whole lists checks order and separator positions as well as the set of commands.
TEST_F(FrameLayout, ToolbarsHoldTheirResourcesButtonsAndSeparators) {
  const struct {
    int bar;
    std::vector<int> buttons;
  } cases[] = {{kMainToolBarId, {kMainToolBar.begin(), kMainToolBar.end()}},
               {kExtToolBar0Id, {kExtToolBar0.begin(), kExtToolBar0.end()}},
               {kExtToolBar1Id, {kExtToolBar1.begin(), kExtToolBar1.end()}}};
  for (const auto& c : cases) {
    QToolBar* bar = frame->toolBar(c.bar);
    ASSERT_NE(bar, nullptr) << c.bar;
    EXPECT_EQ(buttonsOf(bar), c.buttons) << c.bar;
    // The fixture's text stub answers string n with "[n]", so the title shows which string id was
    // asked for: "[101]" for the main bar.
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("[%1]").arg(c.bar == kMainToolBarId   ? 101
                                                             : c.bar == kExtToolBar0Id ? 102
                                                                                       : 103));
  }
}

TEST_F(FrameLayout, MenuButtonsOpenTheirMenus) {
  const struct {
    int bar, command, menu;
  } cases[] = {{kMainToolBarId, 32920, 228},
               {kMainToolBarId, 57643, 149},
               {kMainToolBarId, 57644, 148},
               {kMainToolBarId, 32901, 227},
               {kExtToolBar0Id, 32899, 226}};
  for (const auto& c : cases) {
    QToolBar* bar = frame->toolBar(c.bar);
    // widgetForAction() gives the widget that the bar made for the action. The cast yields null if
    // that is not a tool button, which the next check catches.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(frame->commands().action(c.command)));
    ASSERT_NE(button, nullptr) << c.command;
    ASSERT_NE(button->menu(), nullptr) << c.command;
    EXPECT_EQ(button->menu()->objectName(), QStringLiteral("menu%1").arg(c.menu));
    // In this mode only the arrow part opens the menu, and the button itself still triggers its
    // command.
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  }
  // The counter-example: a button without a drop-down must not have been given a menu.
  auto* plain =
      qobject_cast<QToolButton*>(frame->toolBar(kMainToolBarId)->widgetForAction(frame->commands().action(57600)));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->menu(), nullptr);
}

TEST_F(FrameLayout, ZoomCombosStartAtOneHundredPercentAndTheFirstMode) {
  QComboBox* zoom = frame->GetComboButton(cmd::ZoomCombo);
  ASSERT_NE(zoom, nullptr);
  QStringList items;
  for (int i = 0; i < zoom->count(); ++i) items << zoom->itemText(i);
  EXPECT_EQ(items, (QStringList{"400%", "200%", "100%", "75%", "50%", "25%"}));
  // The start value is the third of the six items, so it has to be selected explicitly; the first
  // would be 400%.
  EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
  EXPECT_TRUE(zoom->isEditable());
  EXPECT_EQ(zoom->width(), 90);
  QComboBox* mode = frame->GetComboButton(cmd::ZoomModeCombo);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->count(), 2);
  // The texts come from the stub again, so the brackets hold the ids of the strings used.
  EXPECT_EQ(mode->itemText(0), QStringLiteral("[61455]"));
  EXPECT_EQ(mode->itemText(1), QStringLiteral("[61456]"));
  EXPECT_EQ(mode->currentIndex(), 0);
  EXPECT_FALSE(mode->isEditable());
  // An id that belongs to an ordinary button gives null, so callers can tell that there is no
  // combo box.
  EXPECT_EQ(frame->GetComboButton(57600), nullptr);
}

TEST_F(FrameLayout, StatusBarHoldsTenPanesOfFixedWidthInOrder) {
  frame->show();
  // Widths and positions are final only after the pending layout events have run.
  drain();
  QStatusBar* bar = frame->statusBar();
  EXPECT_GE(bar->height(), 21);
  // The minimum is exact while the real height may be larger, since style and font can ask for
  // more.
  EXPECT_EQ(bar->minimumHeight(), 21);
  for (std::size_t i = 0; i < kPanes.size(); ++i) {
    auto* pane = bar->findChild<QWidget*>(QStringLiteral("pane%1").arg(i));
    ASSERT_NE(pane, nullptr) << i;
    EXPECT_EQ(pane->property("indicatorId").toInt(), kPanes[i].id) << i;
    // The progress pane is the one pane without a fixed width; only a lower bound of 100 is
    // checked for it.
    if (i == kProgressPane)
      EXPECT_GE(pane->width(), 100);
    else
      EXPECT_EQ(pane->width(), kPanes[i].width) << i;
  }
  auto* progress = bar->findChild<QWidget*>(QString::number(kProgressControlId));
  auto* abort = bar->findChild<QWidget*>(QString::number(kProgressAbortId));
  ASSERT_TRUE(progress && abort);
  // Both controls exist from the start but stay hidden while nothing is in progress.
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(abort->isVisible());
  EXPECT_EQ(abort->width(), 100);
  // panes run left to right in their order
  for (std::size_t i = 1; i < kPanes.size(); ++i)
    EXPECT_LT(bar->findChild<QWidget*>(QStringLiteral("pane%1").arg(i - 1))->x(),
              bar->findChild<QWidget*>(QStringLiteral("pane%1").arg(i))->x() + 1);
}

// The menus, the three fixed bars with their boxes and the status bar with its panes and
// abort button write in the font manager's display font; without a font manager (the
// fixture's frame) they keep Qt's.
TEST_F(FrameLayout, BarsMenusAndStatusBarTakeTheFontManagersDisplayFont) {
  // Read from the fixture's frame, which SetUp() created before any font manager was published.
  const QFont qtFont = frame->menuBar()->font();
  // Has to exist before the second frame is created. Being declared earlier, it also outlives that
  // frame.
  const veyra::test::PublishedFonts fonts;
  QFont* display = nullptr;
  ASSERT_EQ(fonts.fonts->GetDisplayFont(&display), S_OK);
  // If both fonts were equal, the comparisons below would pass even for widgets that never took
  // the display font.
  ASSERT_NE(qtFont, *display) << "the fixture's font must differ from the display font";
  CMainFrame withFonts(CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
  ASSERT_TRUE(withFonts.create());
  std::vector<std::pair<QString, QWidget*>> widgets = {
      {"menu bar", withFonts.menuBar()},
      {"File menu", withFonts.menuBar()->actions().first()->menu()},
      {"zoom box", withFonts.GetComboButton(cmd::ZoomCombo)},
      {"zoom-mode box", withFonts.GetComboButton(cmd::ZoomModeCombo)},
      {"abort button", withFonts.statusBar()->findChild<QWidget*>(QString::number(kProgressAbortId))}};
  for (int id : {kMainToolBarId, kExtToolBar0Id, kExtToolBar1Id})
    widgets.emplace_back(QStringLiteral("bar %1's first button").arg(id),
                         withFonts.toolBar(id)->widgetForAction(withFonts.toolBar(id)->actions().first()));
  for (int i = 0; i <= 8; ++i)
    widgets.emplace_back(QStringLiteral("pane %1").arg(i),
                         withFonts.statusBar()->findChild<QWidget*>(QStringLiteral("pane%1").arg(i)));
  for (const auto& [what, w] : widgets) {
    ASSERT_NE(w, nullptr) << what.toStdString();
    EXPECT_EQ(w->font().toString(), display->toString()) << what.toStdString();
  }
  // Publishing the fonts does not reach back to a frame that already exists.
  EXPECT_EQ(frame->menuBar()->font(), qtFont);
  // A font set for a class name is valid for the whole application, so menus get Qt's font back
  // for the tests that follow.
  QApplication::setFont(qtFont, "QMenu");
}

TEST_F(FrameLayout, ReInitialiseRequestResetsPlugInSettingsAndStoredLayoutOnce) {
  ComPtr<IPlugInSettings> plugIns;
  ASSERT_EQ(queryInterface(settings.Get(), plugIns.ReleaseAndGetAddressOf()), S_OK);
  // Ids, toolbar count and plug-in count are all set first, so that the reset has something
  // visible to undo.
  int ids[] = {4150, 4171};
  ASSERT_EQ(plugIns->SetPlugInIDs(2, ids), S_OK);
  ASSERT_EQ(plugIns->SetNrOfPlugInToolbars(3), S_OK);
  ASSERT_EQ(plugIns->SetNrOfPlugIns(9), S_OK);
  const QString key = QString::fromLatin1(kWorkspaceStateKey);
  veyra::Registry& hive = veyra::Registry::currentUser();
  // Writing a value in a subkey makes the workspace key exist, which gives the check for its
  // removal a meaning. The registry call returns 0 on success.
  ASSERT_EQ(hive.setDword(key + QStringLiteral("\\BCGToolBar-59392"), QStringLiteral("Buttons"), 1), 0);
  ASSERT_EQ(settings->SetReInitToolbars(1), S_OK);

  // The fixture's frame was created before the request was stored, so a second frame has to be
  // created to act on it.
  CMainFrame again(CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
  ASSERT_TRUE(again.create());

  // The start values are chosen to fail if a getter writes nothing: toolbars would stay 9 instead
  // of 0, and count 0 would differ from defaultCount 1.
  unsigned int toolbars = 9, count = 0, defaultCount = 1;
  plugIns->GetNrOfPlugInToolbars(&toolbars);
  plugIns->GetNrOfPlugIns(&count);
  plugIns->GetDefaultNrOfPlugIns(&defaultCount);
  EXPECT_EQ(toolbars, 0u);
  EXPECT_EQ(count, defaultCount);
  int stored[2] = {-1, -1};
  plugIns->GetPlugInIDs(2, stored);
  // Only the disappearance of the old first id is checked, not what stands in its place.
  EXPECT_NE(stored[0], 4150);
  EXPECT_FALSE(hive.keyExists(key));
  char reInit = 1;
  settings->GetReInitToolbars(&reInit);
  // Creating the frame clears the request itself, so the next start keeps its settings and layout.
  EXPECT_EQ(reInit, 0);
}

TEST_F(FrameLayout, MissingUserImageFileIsToldAndTheFrameStillOpens) {
  // The directory is new and nothing is written into it, so the named file cannot be there.
  ASSERT_EQ(settings->SetUserImageFile(veyra::test::freshDir(QStringLiteral("none")) + QStringLiteral("/gone.bmp")),
            S_OK);
  CMainFrame again(CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
  EXPECT_TRUE(again.create());
  // SetUp() empties the recorded messages after creating its own frame, so this single error comes
  // from the second frame.
  ASSERT_EQ(shown->errors.size(), 1u);
  EXPECT_EQ(shown->errors[0].inErrNumber, 4161);
  EXPECT_EQ(shown->errors[0].ainAdditionalInfo[0], 4141);
  // The error carries the file's path, so the user can see which file was not found.
  EXPECT_TRUE(shown->errors[0].bstrLangIndependant.endsWith(QStringLiteral("gone.bmp")));
  EXPECT_NE(again.toolBar(kMainToolBarId), nullptr);
}

// With the program's own message tables: no button shows a blank image or a raw id.
TEST_F(FrameLayout, EveryFixedEntryShowsItsImageTooltipAndStatusText) {
  ComPtr<ITextManager> tables;
  ASSERT_EQ(createInstance<ITextManager>(CLSID_TextManager, tables.ReleaseAndGetAddressOf()), S_OK);
  // The stub would answer every string with a bracketed number, which is never empty, so the
  // checks below need the real text manager. It must be in place before the frame is created.
  DllSetLexivar(tables.Get());
  CMainFrame own(CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
  ASSERT_TRUE(own.create());
  std::vector<QAction*> entries;
  for (int bar : {kMainToolBarId, kExtToolBar0Id, kExtToolBar1Id})
    for (QAction* a : own.toolBar(bar)->actions())
      if (!a->isSeparator() && a->objectName().toInt() != cmd::ZoomCombo &&
          a->objectName().toInt() != cmd::ZoomModeCombo)
        entries.push_back(a);
  // Only the direct entries of each top-level menu are visited; an entry that opens a submenu
  // counts, its contents do not.
  for (QAction* title : own.menuBar()->actions())
    for (QAction* a : title->menu()->actions())
      if (!a->isSeparator()) entries.push_back(a);
  // Without a lower bound the loop below would also pass for a frame with hardly any entries.
  ASSERT_GT(entries.size(), 50u);
  for (QAction* a : entries) {
    // Adds the command id to each failure message in this pass.
    SCOPED_TRACE(a->objectName().toStdString());
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_FALSE(a->toolTip().isEmpty());
    EXPECT_FALSE(a->toolTip().startsWith(QStringLiteral("Command ")));
    EXPECT_FALSE(a->statusTip().isEmpty());
    EXPECT_FALSE(a->text().startsWith(QStringLiteral("Command ")));
  }
  EXPECT_EQ(own.commands().action(cmd::FileOpen)->toolTip(), QStringLiteral("Open"));
  EXPECT_EQ(own.commands().action(cmd::ColorInfo)->statusTip(), QStringLiteral("Show the colour information"));
  // Standard actions ask the desktop's theme first.
  EXPECT_EQ(themeIconName(cmd::FileOpen), QStringLiteral("document-open"));
  EXPECT_EQ(themeIconName(cmd::ColorInfo), QString());
  // Puts the fixture's stub back before the local text manager goes out of scope.
  DllSetLexivar(shown.Get());
}

TEST_F(FrameLayout, HelpAboutAndTheAboutCommandBothOpenTheModalAboutWindow) {
  for (const int id : {cmd::AppAbout, cmd::About}) {
    QAction* about = frame->commands().action(id);
    frame->updateCommandStates();
    ASSERT_TRUE(about->isEnabled()) << id;
    // The trigger has to return with the window open: the modality comes from the window's
    // property, not from a nested event loop that would hold up the test here.
    about->trigger();
    auto* window = frame->findChild<QDialog*>(QStringLiteral("256"));
    ASSERT_NE(window, nullptr) << id;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    // Removes the window before the next pass, which must find one of its own and not be blocked
    // by this modal one.
    delete window;
  }
}

TEST_F(FrameLayout, ExtensionToolbarGoesToANewRowWhenTheFrameIsTooNarrow) {
  // The fixture made its frame 1600 wide before create(), and there all three bars fit in one row.
  EXPECT_FALSE(frame->toolBarBreak(frame->toolBar(kExtToolBar0Id)));
  EXPECT_FALSE(frame->toolBarBreak(frame->toolBar(kExtToolBar1Id)));
  for (QToolBar* bar : {frame->toolBar(kMainToolBarId), frame->toolBar(kExtToolBar0Id), frame->toolBar(kExtToolBar1Id)})
    EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);

  CMainFrame narrow(CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
  // Measured on the fixture's frame, because the narrow one has no bars before create().
  const int main = frame->toolBar(kMainToolBarId)->sizeHint().width();
  const int ext0 = frame->toolBar(kExtToolBar0Id)->sizeHint().width();
  // The size is set before create(), which places the bars by the width it finds. With bars of 600
  // and 200, for example, the frame would be 825 wide, leaving 20 for a second extension bar that
  // needs more.
  narrow.resize(main + 5 + ext0 + 20, 600);  // room for the first extension bar only
  ASSERT_TRUE(narrow.create());
  EXPECT_FALSE(narrow.toolBarBreak(narrow.toolBar(kExtToolBar0Id)));
  EXPECT_TRUE(narrow.toolBarBreak(narrow.toolBar(kExtToolBar1Id)));
}

// A frame given no size reopens as it was closed: maximised, or at its size and place, and
// one left beyond the screens comes back onto them. The first start takes 90 % of the work
// area, at its top left.
TEST_F(FrameLayout, AFrameGivenNoSizeReopensAsItWasClosed) {
  // Without this, a placement stored earlier would be used and the first-start case could not be
  // seen.
  forgetFramePlacement();
  const CMainFrame::Options options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Starts a frame once. With a callback it changes the frame, closes it and returns it closed;
  // without one the frame stays open for the caller to inspect. The drains let window-state and
  // geometry changes arrive before the next step relies on them.
  const auto opened = [&](const std::function<void(CMainFrame&)>& before) {
    auto f = std::make_unique<CMainFrame>(options);
    EXPECT_TRUE(f->create());
    f->show();
    drain();
    if (before) {
      before(*f);
      drain();
      f->close();
      drain();
    }
    return f;
  };
  auto first = opened({});
  // QSize rounds the product: a work area of 1920 by 1040 gives 1728 by 936.
  const QSize size = area.size() * 0.9;
  EXPECT_EQ(first->geometry().size(), size);
  // Position is compared with the window's decoration included, while the size above is that of
  // the inside only.
  EXPECT_EQ(first->frameGeometry().topLeft(), area.topLeft());
  first->close();
  first.reset();

  // The returned frame is a temporary and is destroyed at the end of the statement; only the
  // stored placement carries over to the next start.
  opened([](CMainFrame& f) { f.showMaximized(); });
  EXPECT_TRUE(opened({})->isMaximized());
  opened([](CMainFrame& f) {
    // This frame reopens maximised because of the step before, so it has to return to normal
    // before its geometry is set.
    f.showNormal();
    f.setGeometry(40, 30, 500, 320);
  });
  auto placed = opened({});
  EXPECT_FALSE(placed->isMaximized());
  EXPECT_EQ(placed->geometry(), QRect(40, 30, 500, 320));
  placed->close();
  placed.reset();
  // Both offsets lie far past the primary screen's work area: with a right edge of 1919 the window
  // starts at x 4919.
  opened([&](CMainFrame& f) { f.setGeometry(area.right() + 3000, area.bottom() + 2000, 500, 320); });
  auto back = opened({});
  // Any overlap with the primary work area is enough; the exact place it returns to is left open.
  EXPECT_TRUE(area.intersects(back->geometry())) << back->geometry().x() << "," << back->geometry().y();
  back->close();
}

// Cascading keeps design windows usable: a single maximised one takes the whole work area,
// several step down by a title bar, each at least half the area.
TEST_F(FrameLayout, CascadeLeavesASingleMaximisedDesignWindowTheWholeArea) {
  frame->show();
  QMdiArea* area = frame->mdiArea();
  QMdiSubWindow* one = area->addSubWindow(new QWidget);
  one->showMaximized();
  drain();
  // The cascade entry can only be triggered while enabled, so the states are updated after the
  // window has appeared.
  frame->updateCommandStates();
  QAction* cascade = frame->commands().action(cmd::WindowCascade);
  ASSERT_TRUE(cascade->isEnabled());
  cascade->trigger();
  drain();
  const QRect client = area->viewport()->rect();
  // The window ends up in normal state although it fills the viewport, so it can still be moved
  // and sized.
  EXPECT_FALSE(one->isMaximized());
  EXPECT_EQ(one->geometry(), client);

  QMdiSubWindow* two = area->addSubWindow(new QWidget);
  QMdiSubWindow* three = area->addSubWindow(new QWidget);
  two->show();
  three->show();
  // The middle window is activated so that the last check can tell a kept activation from one that
  // moved to the first or last window.
  area->setActiveSubWindow(two);
  cascade->trigger();
  drain();
  // The step is read from the result because title-bar height depends on the style.
  const int step = three->geometry().top() - two->geometry().top();
  EXPECT_GT(step, 0);
  EXPECT_EQ(two->geometry().topLeft(), QPoint(step, step));
  for (QMdiSubWindow* w : {one, two, three}) {
    // The size leaves room for two steps, so the last window just reaches the corner: in an area
    // of 800 by 600 with step 30, each is 740 by 540 and the third, at (60, 60), ends at (800,
    // 600).
    EXPECT_EQ(w->size(), client.size() - QSize(2 * step, 2 * step));
    EXPECT_GE(w->width(), client.width() / 2);
  }
  EXPECT_EQ(area->activeSubWindow(), two);  // the active window stays the active one
}

}  // namespace
}  // namespace veyra::shell::test
