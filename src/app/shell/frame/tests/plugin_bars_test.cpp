// Plug-in menus and toolbars over a module manager whose modules each test lays out: menu
// paths, toolbars shared by name and kept from run to run, toolbars that lose their last
// module, the toolbar limit, the undo and redo lists and the status texts.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <set>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/workspace/workspace_state.h"
#include "frame_fixture.h"
#include "framework/interfaces/plugin_settings.h"

namespace veyra::shell::test {
namespace {

// Runs the frame against a hand-filled module manager and reads the outcome from the Qt widgets:
// action texts, the number in an action's data, titles and object names. A test lays out its
// modules and mostly calls run(), which makes a frame and brings its plug-in bars up to date;
// changing the modules and calling it again plays the next start of the program. Settings and
// module manager belong to the fixture and outlive the frame, which is how one run finds what the
// last one stored. Toolbar numbers are not laid out but follow from the order of the modules.
struct Module {
  int nr;
  QString menu;
  QString toolbar;  // empty: no button, no entry
  bool loaded = true;
  QString tip = {};
};

// The module manager as the frame asks it; modules the last run knew are not new.
class LaidOutModules : public ComObject<LaidOutModules, IModuleMgr> {
 public:
  // The order matters twice: a position here is the index the manager's calls take, and the first
  // loaded module with a toolbar name settles the number of that toolbar.
  std::vector<Module> modules;
  // Holds plug-in numbers, not positions, so adding or swapping modules does not change which of
  // them are known. It starts empty: at first each loaded module is new.
  std::set<int> known;
  std::vector<std::pair<int, QString>> editPlugIns;  // number, name

  // Each name is listed once, where its first loaded module stands: modules in A, B, A give A the
  // number 0 and B the number 1. When the last loaded module of a name goes, the name goes too and
  // the later toolbars move down by one.
  std::vector<QString> toolbars() const {
    std::vector<QString> names;
    for (const Module& m : modules)
      if (m.loaded && !m.toolbar.isEmpty() && std::ranges::find(names, m.toolbar) == names.end())
        names.push_back(m.toolbar);
    return names;
  }
  // Returns positions in modules, not plug-in numbers. It is worked out anew at each call, so the
  // list is empty as soon as StoreKnownPlugIns has run.
  std::vector<int> fresh() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < modules.size(); ++i)
      if (modules[i].loaded && !known.contains(modules[i].nr)) out.push_back(int(i));
    return out;
  }
  HRESULT GetNrOfModules(int* n) override {
    *n = int(modules.size());
    return S_OK;
  }
  // The toolbar number is the place of the name in toolbars(), or -1 for a module that is not
  // loaded or has no toolbar name; empty names never get into that list, so the search ends at
  // end(). The menu text goes out whole, with its '&' and its '#' path.
  HRESULT GetModuleDesc(int i, QString* menu, short* toolbar, QString* tip, QString* status, QImage* icon,
                        int* nr) override {
    // at() throws for an index outside the list, so a wrong index from the frame does not pass
    // unnoticed.
    const Module& m = modules.at(i);
    const auto names = toolbars();
    const auto at = std::ranges::find(names, m.toolbar);
    *menu = m.menu;
    *toolbar = m.loaded && at != names.end() ? short(at - names.begin()) : short(-1);
    *tip = m.tip;
    *status = QStringLiteral("status of %1").arg(m.nr);
    *icon = QImage();
    *nr = m.nr;
    return S_OK;
  }
  // Works on a copy, since remove() changes the string it is called on: "&Sharpen" is given out as
  // "Sharpen" while the module keeps its mark. A '#' path stays in.
  HRESULT GetModuleMenuName(int i, QString* name) override {
    *name = QString(modules.at(i).menu).remove(u'&');
    return S_OK;
  }
  HRESULT GetNrOfToolbars(short* n) override {
    *n = short(toolbars().size());
    return S_OK;
  }
  // Valid from 0 to one below GetNrOfToolbars, and only until the modules change, as the names are
  // collected again at each call.
  HRESULT GetToolbarName(short t, QString* name) override {
    *name = toolbars().at(t);
    return S_OK;
  }
  HRESULT GetNrOfNewPlugIns(int* n) override {
    *n = int(fresh().size());
    return S_OK;
  }
  // i counts the new plug-ins, and the result is a position for GetModuleDesc. With three modules
  // of which the middle one is known, i = 1 gives 2. A caller has to read these before
  // StoreKnownPlugIns empties the list.
  HRESULT GetNewPlugInIndex(int i, int* index) override {
    *index = fresh().at(i);
    return S_OK;
  }
  // Numbers are added and never taken out: a module unloaded later stays known and does not count
  // as new when it is loaded again.
  HRESULT StoreKnownPlugIns() override {
    for (const Module& m : modules)
      if (m.loaded) known.insert(m.nr);
    return S_OK;
  }
  // Asked by plug-in number, where GetModuleDesc is asked by position. An unknown number gets the
  // same 0 as a module that is not loaded.
  HRESULT GetModuleFlags(int nr, char* flags) override {
    const auto m = std::ranges::find(modules, nr, &Module::nr);
    *flags = m != modules.end() && m->loaded ? 1 : 0;
    return S_OK;
  }
  // Every module needs a design and may run on any.
  HRESULT IsModuleSupportingNoSrcFile(int, char* no) override {
    *no = 0;
    return S_OK;
  }
  // Turns a plug-in number into a position, or -1 when there is no such module. Unloaded modules
  // are found as well, since loaded is not looked at.
  HRESULT GetModuleIndex(int nr, int* index) override {
    const auto m = std::ranges::find(modules, nr, &Module::nr);
    *index = m == modules.end() ? -1 : int(m - modules.begin());
    return S_OK;
  }
  // The same answer for each design, so this call never shuts out a plug-in in these tests.
  HRESULT GetModulePatternAllowed(int, IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT GetNrOfEditPlugIns(int* n) override {
    *n = int(editPlugIns.size());
    return S_OK;
  }
  // The number is written first because the status text below is built from *nr.
  HRESULT GetEditPlugInDesc(int i, QString* tip, QString* status, QImage* icon, int* nr) override {
    *nr = editPlugIns.at(i).first;
    *tip = editPlugIns.at(i).second;
    *status = QStringLiteral("status of %1").arg(*nr);
    *icon = QImage();
    return S_OK;
  }
};

class PlugInBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings have to come first: the plug-in settings are another interface of the same
    // object.
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    useFreshUserImages(settings.Get());
    ASSERT_EQ(queryInterface(settings.Get(), plugInSettings.ReleaseAndGetAddressOf()), S_OK);
    cleanWorkspaceState();
    // The count is what a new frame restores its plug-in toolbars from. Without the zero, the
    // first run of a test would begin with toolbars left by an earlier one.
    plugInSettings->SetNrOfPlugInToolbars(0);
    // The recorder takes the place of the text manager, so a message the frame gives ends up in
    // shown, where a test can count it.
    DllSetLexivar(shown.Get());
  }
  void TearDown() override {
    // The frame goes while its designs and the text manager are still there; the designs follow,
    // and the text manager is released last.
    frame.reset();
    for (ComPtr<IPattern>& d : designs) d->Destroy();
    DllReleaseLexivar();
  }

  // One run of the program: the frame made, then brought up to date with the plug-ins.
  CMainFrame& run() {
    // Needed although the next statement assigns a new frame: make_unique would finish first, and
    // for that time two frames would live side by side on the same settings.
    frame.reset();
    frame =
        std::make_unique<CMainFrame>(CMainFrame::Options{.modules = modules.Get(), .commands = nullptr, .clock = {}});
    frame->resize(1600, 700);
    // EXPECT and not ASSERT, since a fatal check returns without a value and so does not compile
    // in a function that returns one.
    EXPECT_TRUE(frame->create());
    std::erase(shown->warnings, 13);  // the test user has no predefined cursors: not these tests' concern
    EXPECT_TRUE(frame->UpdatePlugInToolbars());
    return *frame;
  }

  // Compares the whole title with its '&', so "&Filters" and "Filters" are different menus here.
  // Gives null when no title fits, which one test uses to show that a menu is gone.
  QMenu* menuBarPopup(const QString& title) const {
    for (QAction* a : frame->menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }
  // A separator appears in the list as an empty text.
  static QStringList titles(const QWidget* w) {
    QStringList out;
    for (QAction* a : w->actions()) out << a->text();
    return out;
  }
  // Reads the command number from each action's data. An action without data, such as a separator,
  // yields 0 because an empty QVariant converts to that.
  static std::vector<int> buttons(const QWidget* bar) {
    std::vector<int> ids;
    for (QAction* a : bar->actions()) ids.push_back(a->data().toInt());
    return ids;
  }
  // Reads the stored setting, not the frame, so it shows what the next run will start from. n
  // stays 0 if the call leaves it alone.
  unsigned int storedToolbarCount() const {
    unsigned int n = 0;
    plugInSettings->GetNrOfPlugInToolbars(&n);
    return n;
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<IPlugInSettings> plugInSettings;
  ComPtr<ShownMessages> shown = makeComObject<ShownMessages>();
  // Held by the fixture so that the same manager serves each frame a test makes, with its known
  // numbers kept between them.
  ComPtr<LaidOutModules> modules = makeComObject<LaidOutModules>();
  std::unique_ptr<CMainFrame> frame;
  std::vector<ComPtr<IPattern>> designs;
};

TEST_F(PlugInBarsTest, MenuPathsMakeSubmenusInOrderAndPopupsStandBeforeTheWindowMenu) {
  modules->modules = {{4150, QStringLiteral("&Sharpen"), QStringLiteral("&Filters")},
                      {4151, QStringLiteral("A#B#Ce"), QStringLiteral("&Filters")},
                      {4152, QStringLiteral("A#Dee"), QStringLiteral("&Filters")},
                      {4153, QStringLiteral("Zed"), QStringLiteral("&Filters")},
                      {4160, QStringLiteral("Measure"), QStringLiteral("Tools")},
                      {4113, QStringLiteral("Colour info"), QStringLiteral("Tools")},  // fixed entry of its own
                      {4161, QStringLiteral("Hidden"), QString()}};
  run();
  // Taking three titles from "&Filters" on proves both the order and that nothing stands between
  // them: the popups follow the toolbar numbers and end right before "&Window".
  const QStringList bar = titles(frame->menuBar());
  ASSERT_EQ(bar.mid(bar.indexOf(QStringLiteral("&Filters")), 3),
            (QStringList{QStringLiteral("&Filters"), QStringLiteral("Tools"), QStringLiteral("&Window")}));
  QMenu* filters = menuBarPopup(QStringLiteral("&Filters"));
  // Four modules give three entries: "A#B#Ce" makes the submenu A at its own place, and "A#Dee"
  // joins that submenu instead of making a second one.
  EXPECT_EQ(titles(filters), (QStringList{QStringLiteral("&Sharpen"), QStringLiteral("A"), QStringLiteral("Zed")}));
  QMenu* a = filters->actions().at(1)->menu();
  ASSERT_TRUE(a);
  EXPECT_EQ(titles(a), (QStringList{QStringLiteral("B"), QStringLiteral("Dee")}));
  ASSERT_TRUE(a->actions().at(0)->menu());
  // value(0) gives null for an empty menu, where at(0) would stop the program, so the check below
  // can report the failure.
  QAction* ce = a->actions().at(0)->menu()->actions().value(0);
  ASSERT_TRUE(ce);
  EXPECT_EQ(ce->data().toInt(), 4151);
  EXPECT_EQ(titles(menuBarPopup(QStringLiteral("Tools"))), QStringList{QStringLiteral("Measure")});
  // Buttons: the entry text without its mark; the tooltip is the text when the plug-in has none.
  QToolBar* filtersBar = frame->plugInToolBars().at(0);
  EXPECT_EQ(filtersBar->windowTitle(), QStringLiteral("Filters"));
  auto* sharpen = qobject_cast<QToolButton*>(filtersBar->widgetForAction(filtersBar->actions().at(0)));
  ASSERT_TRUE(sharpen);
  EXPECT_EQ(sharpen->toolTip(), QStringLiteral("Sharpen"));
  // The toolbar is flat: entries from deep in the submenus have their buttons side by side, in the
  // order of the modules.
  EXPECT_EQ(buttons(filtersBar), (std::vector<int>{4150, 4151, 4152, 4153}));
  // 4113 names the same toolbar as 4160 but gets no button there, just as it got no entry in the
  // menu.
  EXPECT_EQ(buttons(frame->plugInToolBars().at(1)), std::vector<int>{4160});
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

// Timer 153, once, 1.5 s after it started: every plug-in entry takes its texts from the module
// manager again. The kit's always-shown commands are the fixed list and the plug-ins in menus.
TEST_F(PlugInBarsTest, TheButtonTextTimerRenewsThePlugInTextsOnceAndThePlugInsAreBasicCommands) {
  modules->modules = {{4150, QStringLiteral("&Sharpen"), QStringLiteral("Filters")},
                      {4161, QStringLiteral("Hidden"), QString()}};
  run();
  EXPECT_TRUE(frame->isBasicCommand(cmd::FileOpen));
  EXPECT_TRUE(frame->isBasicCommand(cmd::WindowList));
  EXPECT_TRUE(frame->isBasicCommand(4150));
  // Being loaded is not enough: 4161 has an action-worthy text but no toolbar name, hence no menu
  // entry.
  EXPECT_FALSE(frame->isBasicCommand(4161));  // in no menu
  EXPECT_FALSE(frame->isBasicCommand(cmd::Magnifier));
  QAction* sharpen = frame->commands().find(4150);
  ASSERT_TRUE(sharpen);
  // Changes only what the manager will answer from now on. The action keeps its old text until the
  // timer asks again.
  modules->modules[0].menu = QStringLiteral("S&harpen more");
  modules->modules[0].tip = QStringLiteral("Sharpen the &edges");
  QElapsedTimer clock;
  clock.start();
  frame->StartButtonTextTimer();
  // No event has been handled since the start, so the timer cannot have fired and the old text
  // must still stand.
  EXPECT_EQ(sharpen->text(), QStringLiteral("&Sharpen"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->buttonTextTimerActive(); }, 5000));
  // The bound is below 1500 because Qt's coarse timers, its default kind, may be off by 5 percent:
  // 75 ms, which makes 1425 the earliest end.
  EXPECT_GE(clock.elapsed(), 1400);
  // The entry keeps the '&' as its shortcut mark, while the tooltip loses it: "the &edges" becomes
  // "the edges".
  EXPECT_EQ(sharpen->text(), QStringLiteral("S&harpen more"));
  EXPECT_EQ(sharpen->toolTip(), QStringLiteral("Sharpen the edges"));
  EXPECT_EQ(sharpen->statusTip(), QStringLiteral("status of 4150"));
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(PlugInBarsTest, ToolbarsAreKeptFromRunToRunAndNewPlugInsJoinThemByName) {
  modules->modules = {{4150, QStringLiteral("One"), QStringLiteral("Filters")},
                      {4151, QStringLiteral("Two"), QStringLiteral("Filters")}};
  run();
  ASSERT_EQ(frame->plugInToolBars().size(), 1u);
  // The object name is the toolbar's number as text, counted from 58624 by its place, so the
  // second plug-in toolbar is 58625.
  EXPECT_EQ(frame->plugInToolBars()[0]->objectName(), QStringLiteral("58624"));
  EXPECT_EQ(buttons(frame->plugInToolBars()[0]), (std::vector<int>{4150, 4151}));
  EXPECT_EQ(storedToolbarCount(), 1u);

  // The next run: the toolbar comes back with its buttons before any update; a new plug-in
  // of the same toolbar is appended, one of another toolbar gets a toolbar of its own.
  modules->modules.push_back({4152, QStringLiteral("Three"), QStringLiteral("Filters")});
  modules->modules.push_back({4170, QStringLiteral("Ruler"), QStringLiteral("Measure")});
  // run() would not do here, as it updates the bars at once; the checks need the state between
  // create() and the update.
  frame.reset();
  frame = std::make_unique<CMainFrame>(CMainFrame::Options{.modules = modules.Get(), .commands = nullptr, .clock = {}});
  ASSERT_TRUE(frame->create());
  // Still one toolbar, though the manager already names two: create() brings back what was stored,
  // and the new plug-ins wait for the update.
  ASSERT_EQ(frame->plugInToolBars().size(), 1u);
  EXPECT_EQ(buttons(frame->plugInToolBars()[0]), (std::vector<int>{4150, 4151}));
  ASSERT_TRUE(frame->UpdatePlugInToolbars());
  ASSERT_EQ(frame->plugInToolBars().size(), 2u);
  EXPECT_EQ(buttons(frame->plugInToolBars()[0]), (std::vector<int>{4150, 4151, 4152}));
  EXPECT_EQ(frame->plugInToolBars()[1]->objectName(), QStringLiteral("58625"));
  EXPECT_EQ(buttons(frame->plugInToolBars()[1]), std::vector<int>{4170});
  EXPECT_EQ(storedToolbarCount(), 2u);
}

TEST_F(PlugInBarsTest, AToolbarWhoseModulesAreGoneDisappearsAndTheLaterOnesMoveUp) {
  modules->modules = {{4150, QStringLiteral("One"), QStringLiteral("First")},
                      {4216, QStringLiteral("Last id"), QStringLiteral("First")},
                      {4160, QStringLiteral("Two"), QStringLiteral("Second")},
                      {4170, QStringLiteral("Three"), QStringLiteral("Third")}};
  run();
  ASSERT_EQ(frame->plugInToolBars().size(), 3u);
  // Both modules of "First" have to go. With one of them still loaded the name would stay in
  // toolbars() and nothing would move.
  modules->modules[0].loaded = false;
  modules->modules[1].loaded = false;  // the last plug-in number goes as the others do
  run();
  ASSERT_EQ(frame->plugInToolBars().size(), 2u);
  // Before, the three had 58624, 58625 and 58626. Now "Second" takes over 58624 and "Third" 58625,
  // so a number belongs to a place and not to a name.
  EXPECT_EQ(frame->plugInToolBars()[0]->windowTitle(), QStringLiteral("Second"));
  EXPECT_EQ(frame->plugInToolBars()[0]->objectName(), QStringLiteral("58624"));
  EXPECT_EQ(frame->plugInToolBars()[1]->objectName(), QStringLiteral("58625"));
  EXPECT_EQ(storedToolbarCount(), 2u);
  EXPECT_EQ(menuBarPopup(QStringLiteral("First")), nullptr);
  // A third run finds the moved toolbars under their new ids.
  run();
  ASSERT_EQ(frame->plugInToolBars().size(), 2u);
  // "Third" must come back with its own button and not with 4160, which stood under 58625 before
  // the move.
  EXPECT_EQ(buttons(frame->plugInToolBars()[1]), std::vector<int>{4170});
}

TEST_F(PlugInBarsTest, TheToolbarCountIsClampedAndFurtherToolbarsHaveMenuEntriesOnly) {
  for (int i = 0; i < 52; ++i)  // above the excluded numbers
    modules->modules.push_back({4131 + i, QStringLiteral("Entry %1").arg(i), QStringLiteral("Bar %1").arg(i)});
  run();
  // The 52 names have the numbers 0 to 51. Only 0 to 49 get a toolbar, the last with 58624 + 49 =
  // 58673.
  EXPECT_EQ(frame->plugInToolBars().size(), 50u);
  EXPECT_EQ(frame->plugInToolBars().back()->objectName(), QString::number(58624 + 49));
  // Menus are not bound by the limit: number 51 has its popup and its entry, but no toolbar.
  EXPECT_EQ(titles(menuBarPopup(QStringLiteral("Bar 51"))), QStringList{QStringLiteral("Entry 51")});
  EXPECT_EQ(storedToolbarCount(), 50u);
  // A stored count beyond the limit, as a damaged setting could hold it.
  plugInSettings->SetNrOfPlugInToolbars(4000);
  run();
  EXPECT_EQ(frame->plugInToolBars().size(), 50u);
  // The run also puts the setting right: 4000 was stored before it, 50 after it.
  EXPECT_EQ(storedToolbarCount(), 50u);
}

TEST_F(PlugInBarsTest, UndoAndRedoListsShowTheActiveDesignsCommandsUpToAHundred) {
  run();
  // Adds its design to designs, from where TearDown destroys it.
  openTestView(*frame, designs);
  QMdiSubWindow* child = frame->mdiArea()->currentSubWindow();
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(queryInterface(designs.back().Get(), cmds.ReleaseAndGetAddressOf()), S_OK);
  // The design keeps 100 commands: all done fill the undo list to its last id, all undone
  // fill the redo list without reaching the undo list's first.
  for (unsigned int i = 0; i < 100; ++i) ASSERT_EQ(cmds->AddCmdEntry(QStringLiteral("Step %1").arg(i), 1000 + i), S_OK);
  auto* undo = frame->findChild<QMenu*>(QStringLiteral("menu149"));
  auto* redo = frame->findChild<QMenu*>(QStringLiteral("menu148"));
  ASSERT_TRUE(undo && redo);
  // The lists are filled when the menu announces that it opens, so sending the signal is enough
  // and no popup has to appear.
  emit undo->aboutToShow();
  ASSERT_EQ(undo->actions().size(), 100);
  // The newest command comes first: "Step 99" has 33100 and "Step 0" has 33199, the last of the
  // hundred.
  EXPECT_EQ(undo->actions().front()->data().toInt(), 33100);
  EXPECT_EQ(undo->actions().front()->text(), QStringLiteral("Step 99"));
  EXPECT_EQ(undo->actions().back()->data().toInt(), 33199);
  // Undone from the last to the first, 1099 down to 1000. The test i-- > 0 lets the body see 99 to
  // 0 and ends without an unsigned i ever being used below zero.
  for (unsigned int i = 100; i-- > 0;) ASSERT_EQ(cmds->SetLastDoneToUndone(1000 + i), S_OK);
  emit undo->aboutToShow();
  emit redo->aboutToShow();
  EXPECT_TRUE(undo->actions().isEmpty());
  ASSERT_EQ(redo->actions().size(), 100);
  // The redo list starts with the command to be redone next, which is the oldest one here. Its
  // last number, 33099, is one below the undo list's first.
  EXPECT_EQ(redo->actions().front()->text(), QStringLiteral("Step 0"));
  EXPECT_EQ(redo->actions().back()->data().toInt(), 33099);
  // One redo moves "Step 0" across: it becomes the only entry to undo, and "Step 1" moves to the
  // front of the other list.
  ASSERT_EQ(cmds->SetLastUndoneToDone(1000), S_OK);
  emit undo->aboutToShow();
  emit redo->aboutToShow();
  EXPECT_EQ(titles(undo), QStringList{QStringLiteral("Step 0")});
  EXPECT_EQ(redo->actions().front()->text(), QStringLiteral("Step 1"));

  // Without a design window the lists are empty.
  delete child;
  emit undo->aboutToShow();
  EXPECT_TRUE(undo->actions().isEmpty());
}

TEST_F(PlugInBarsTest, StatusTextsOfPlugInAndEditPlugInEntries) {
  modules->modules = {{4150, QStringLiteral("One"), QStringLiteral("Filters")}};
  modules->editPlugIns = {
      {4800, QStringLiteral("Pen")}, {4819, QStringLiteral("Knife")}, {4820, QStringLiteral("Out")}};
  run();
  // 4819 still gets a command and 4820 no longer does, although the manager lists both.
  for (int nr : {4150, 4800, 4819}) {
    QAction* a = frame->commands().find(nr);
    ASSERT_TRUE(a) << nr;
    // Sends the status tip the way hovering over the entry does, and the frame shows it in its
    // status bar.
    a->showStatusText(frame.get());
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("status of %1").arg(nr));
  }
  EXPECT_EQ(frame->commands().find(4820), nullptr);
}

TEST_F(PlugInBarsTest, TheToolbarListShowsAndHidesEveryBar) {
  modules->modules = {{4150, QStringLiteral("One"), QStringLiteral("Filters")},
                      {4160, QStringLiteral("Two"), QStringLiteral("Tools")}};
  run();
  // Qt leaves the menu from createPopupMenu to the caller, so the test owns it.
  std::unique_ptr<QMenu> list(frame->createPopupMenu());
  ASSERT_TRUE(list);
  // The 0 is the separator, which has no number, between the five toolbars and the customize
  // command.
  EXPECT_EQ(buttons(list.get()), (std::vector<int>{59392, 58496, 58497, 58624, 58625, 0, cmd::Customize}));
  EXPECT_EQ(list->actions().at(4)->text(), QStringLiteral("Tools"));
  for (QAction* a : list->actions().mid(0, 5)) EXPECT_TRUE(a->isEnabled() && a->isChecked()) << a->data().toInt();
  QToolBar* tools = frame->plugInToolBars().at(1);
  list->actions().at(4)->trigger();
  EXPECT_TRUE(tools->isHidden());
  // The check mark follows the toolbar when the command states are brought up to date, so this
  // call precedes the check.
  frame->updateCommandStates();
  EXPECT_FALSE(list->actions().at(4)->isChecked());
  list->actions().at(4)->trigger();
  EXPECT_FALSE(tools->isHidden());
  list->actions().at(1)->trigger();  // the first extension toolbar
  EXPECT_TRUE(frame->toolBar(58496)->isHidden());
}

TEST_F(PlugInBarsTest, PopupsListTheEditPlugInsAndOpenTheToolMenusAsTheyOpen) {
  modules->editPlugIns = {{4800, QStringLiteral("Pen")}, {4801, QStringLiteral("Knife")}};
  run();
  QMenu edit(frame.get());
  // The menu holds nothing but this placeholder; opening it puts the edit plug-ins in its place.
  edit.addAction(frame->commands().action(cmd::EditPlugIns));
  frame->OnShowPopupMenu(&edit);
  EXPECT_EQ(buttons(&edit), (std::vector<int>{4800, 4801}));
  EXPECT_EQ(titles(&edit), (QStringList{QStringLiteral("Pen"), QStringLiteral("Knife")}));
  modules->editPlugIns.push_back({4802, QStringLiteral("Brush")});
  frame->OnShowPopupMenu(&edit);  // filled anew at every opening
  // The second opening no longer finds the bare placeholder but the entries of the first. They
  // must be replaced: appending would give 4800, 4801, 4800, 4801, 4802.
  EXPECT_EQ(buttons(&edit), (std::vector<int>{4800, 4801, 4802}));

  // The selection button's menu holds the selection shapes; the edit-tool button's the edit
  // plug-ins, listed as their submenu opens, and the annotation switches.
  auto* lasso = frame->findChild<QMenu*>(QStringLiteral("menu227"));
  auto* brushes = frame->findChild<QMenu*>(QStringLiteral("menu228"));
  ASSERT_TRUE(lasso && brushes);
  EXPECT_EQ(buttons(lasso), (std::vector<int>{32913, 32914, 32915, 35032}));
  ASSERT_EQ(brushes->actions().size(), 4);
  QMenu* plugIns = brushes->actions().at(0)->menu();
  ASSERT_TRUE(plugIns);
  EXPECT_TRUE(brushes->actions().at(1)->isSeparator());
  EXPECT_EQ(brushes->actions().at(2)->data().toInt(), 32921);
  EXPECT_EQ(brushes->actions().at(3)->data().toInt(), 32922);
  EXPECT_TRUE(brushes->actions().at(2)->isCheckable());
  emit plugIns->aboutToShow();
  EXPECT_EQ(buttons(plugIns), (std::vector<int>{4800, 4801, 4802}));
  // Kept as pointers: the checks below want the very same actions in the opened tool menus, not
  // copies with equal texts.
  const QList<QAction*> lassoTools = lasso->actions(), brushTools = brushes->actions();
  QAction* tool1 = frame->commands().action(cmd::ToolMenu1);
  QPixmap red(16, 15);
  red.fill(Qt::red);
  tool1->setIcon(QIcon(red));
  QMenu tools(frame.get());
  tools.addAction(tool1);
  tools.addMenu(QStringLiteral("More"))->addAction(frame->commands().action(cmd::ToolMenu2));
  // Two openings of one menu: the first replaces the tool's action by an entry with a submenu, and
  // the second has to recognise that entry and renew it without adding another.
  for (int opening = 0; opening < 2; ++opening) {
    frame->OnShowPopupMenu(&tools);
    ASSERT_EQ(tools.actions().size(), 2);
    QAction* entry = tools.actions().at(0);
    ASSERT_TRUE(entry->menu());
    EXPECT_EQ(entry->menu()->actions(), lassoTools);
    EXPECT_EQ(entry->text(), tool1->text());
    // Copies of an icon share their cache key, so equal keys mean the same image: red at the first
    // opening, blue at the second.
    EXPECT_EQ(entry->icon().cacheKey(), tool1->icon().cacheKey());
    QMenu* more = tools.actions().at(1)->menu();
    ASSERT_TRUE(more && more->actions().size() == 1 && more->actions().at(0)->menu());
    // The tool in the nested "More" menu is opened too, so the work reaches down into submenus.
    EXPECT_EQ(more->actions().at(0)->menu()->actions(), brushTools);
    QPixmap blue(16, 15);
    blue.fill(Qt::blue);
    tool1->setIcon(QIcon(blue));  // the tool changed: the next opening shows its image
  }
}

TEST_F(PlugInBarsTest, AResetGivesEveryPlaceTheToolbarOfItsNameWithItsModulesButtons) {
  modules->modules = {{4150, QStringLiteral("One"), QStringLiteral("A")},
                      {4160, QStringLiteral("Two"), QStringLiteral("B")}};
  frame = std::make_unique<CMainFrame>(CMainFrame::Options{.modules = modules.Get(), .commands = nullptr, .clock = {}});
  ASSERT_TRUE(frame->create());
  // Refused because only create() has run. The run() below makes a new frame and updates it.
  EXPECT_FALSE(frame->ResetPlugInToolbar(-1));  // before the plug-in bars are built
  run();
  frame->plugInToolBars()[0]->addAction(frame->commands().action(4160));  // a button dragged over
  // The module manager now numbers B before A.
  std::swap(modules->modules[0], modules->modules[1]);
  // The bars were A, B and the manager now says B, A. Place 0 is asked for, yet both places
  // change: 58624 becomes B with 4160 and 58625 becomes A with 4150. The 4160 dragged onto A is
  // gone, as a reset bar holds just its own modules' buttons.
  ASSERT_TRUE(frame->ResetPlugInToolbar(0));
  const auto& bars = frame->plugInToolBars();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->windowTitle(), QStringLiteral("B"));
  EXPECT_EQ(bars[0]->objectName(), QStringLiteral("58624"));
  EXPECT_EQ(buttons(bars[0]), std::vector<int>{4160});
  EXPECT_EQ(bars[1]->windowTitle(), QStringLiteral("A"));
  EXPECT_EQ(bars[1]->objectName(), QStringLiteral("58625"));
  EXPECT_EQ(buttons(bars[1]), std::vector<int>{4150});
  // The next run finds them so.
  run();
  EXPECT_EQ(frame->plugInToolBars()[0]->windowTitle(), QStringLiteral("B"));
  EXPECT_EQ(buttons(frame->plugInToolBars()[0]), std::vector<int>{4160});
  modules->modules.push_back({4170, QStringLiteral("Three"), QStringLiteral("A")});
  ASSERT_TRUE(frame->ResetPlugInMenus());
  // The new module shows up in its menu without another run.
  EXPECT_EQ(titles(menuBarPopup(QStringLiteral("A"))), (QStringList{QStringLiteral("One"), QStringLiteral("Three")}));
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

// Question 1 answered as told; the strings are their numbers.
class AnsweringTexts : public ComObject<AnsweringTexts, veyra::test::TextManagerStub> {
 public:
  // 6 and 7 are the Windows results for Yes and No.
  int answer = 6;
  int questions = 0;
  HRESULT SetQuestionDialog(int n, unsigned int) override {
    // Other questions are answered too but not counted.
    questions += n == 1 ? 1 : 0;
    return S_OK;
  }
  HRESULT GetResult(int* r) override {
    *r = answer;
    return S_OK;
  }
  // A title made from a string thus tells its number: "[13]" is string 13.
  HRESULT GetString(int n, QString* s) override {
    *s = QStringLiteral("[%1]").arg(n);
    return S_OK;
  }
};

TEST_F(PlugInBarsTest, TheNewPlugInsAreListedWhenTheUserAsks) {
  modules->modules = {{4150, QStringLiteral("&Sharpen"), QStringLiteral("Filters")},
                      {4151, QStringLiteral("Blur"), QString()}};
  // Only 4150 is new, so the list must have one line; 4151 would make it two.
  modules->known = {4151};
  auto texts = makeComObject<AnsweringTexts>();
  DllSetLexivar(texts.Get());
  // Created without the update that run() does, so the question is put to the known numbers just
  // as laid out above.
  frame = std::make_unique<CMainFrame>(CMainFrame::Options{.modules = modules.Get(), .commands = nullptr, .clock = {}});
  ASSERT_TRUE(frame->create());
  texts->answer = 7;  // No
  frame->ShowNewPlugIns();
  EXPECT_EQ(texts->questions, 1);
  // Hidden windows are among the top-level widgets as well, so a count of 0 means the list was not
  // even made.
  const QWidgetList tops = QApplication::topLevelWidgets();
  EXPECT_EQ(std::ranges::count_if(tops, [](QWidget* w) { return w->objectName() == QLatin1String("8000"); }), 0);
  texts->answer = 6;
  frame->ShowNewPlugIns();
  QWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("8000")) list = w;
  ASSERT_TRUE(list);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("[13]"));
  // The frame's own window for the window manager (a dialog's type, which the display names as
  // whose window it is), kept over the frame when the user clicks it; not modal.
  EXPECT_EQ(list->windowType(), Qt::Dialog);
  EXPECT_EQ(list->parentWidget(), frame.get());
  EXPECT_FALSE(list->isModal());
  EXPECT_TRUE(list->windowFlags() & Qt::WindowMinimizeButtonHint);
  auto* lines = list->findChild<QListWidget*>();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->count(), 1);
  EXPECT_EQ(lines->item(0)->text(), QStringLiteral("Sharpen"));
  // Now nothing is new, and the question must not come although the answer is still Yes.
  modules->known = {4150, 4151};
  texts->questions = 0;
  frame->ShowNewPlugIns();  // nothing new: no question
  EXPECT_EQ(texts->questions, 0);
  // The list has no parent; it goes with the frame's close and never keeps the program alive.
  EXPECT_FALSE(list->testAttribute(Qt::WA_QuitOnClose));
  frame->show();
  // Shown explicitly, so that the last check cannot pass merely because the list was hidden all
  // along.
  list->show();
  frame->close();
  EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace veyra::shell::test
