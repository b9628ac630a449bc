// The package page's item menus: the rules on a built menu for a table of page states (which
// entries are there, enabled, checked, and their texts), then the real page on a real design
// choosing the menu a right click shows.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <set>

#include "color_info_window_fixture.h"
#include "framework/interfaces/screen_info.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/package_item_menus_p.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/picture_item.h"
#include "ui/items/rows/screen_colour_item.h"
#include "ui/items/rows/screen_item.h"

namespace veyra::colorinfo::test {
namespace {

using namespace menus;

// Stands in for the program's text lookup, so an expected text can be computed from its number:
// 249 gives "T249". The rules get it as a function pointer.
QString numbered(int number) { return QStringLiteral("T%1").arg(number); }

// Every entry of the menu and its submenus: id → enabled, checked, text.
struct Shown {
  bool enabled = false, checked = false;
  QString text;
};
// An entry of a grayed submenu counts as grayed.
std::map<int, Shown> entriesOf(QMenu& menu) {
  // Keyed by command id, so two entries with one id would leave just the later one here.
  std::map<int, Shown> out;
  for (QAction* a : menu.actions()) {
    // A separator without data would otherwise be entered as id 0.
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      // A submenu's own title gets an entry too, under its own id, and counts as unchecked.
      out[a->data().toInt()] = {a->isEnabled(), false, a->text()};
      // Each level combines its own state with its children's, so a grayed title at any depth
      // grays all below it: an enabled child under a grayed submenu comes out as false.
      for (auto& [id, s] : entriesOf(*sub)) out[id] = {s.enabled && a->isEnabled(), s.checked, s.text};
    } else {
      out[a->data().toInt()] = {a->isEnabled(), a->isChecked(), a->text()};
    }
  }
  return out;
}
// A grayed entry and a missing one look the same in this set; tests that care about presence look
// into the map itself.
std::set<int> enabledOf(const std::map<int, Shown>& entries) {
  std::set<int> out;
  for (const auto& [id, s] : entries)
    if (s.enabled) out.insert(id);
  return out;
}

struct ScreenCase {
  const char* name;
  // Changes a fresh copy of ordinary(), so a case states just what differs from it.
  std::function<void(ScreenFacts&)> set;
  // The complete set, not a selection: an entry enabled by mistake fails the case as much as one
  // wrongly grayed.
  std::set<int> enabled;
  // Empty by default, so a case that expects no check mark can leave it out.
  std::set<int> checked = {};
};

// An ordinary screen of package 0 in the engraving view: four shades, a picture, five screens.
ScreenFacts ordinary() {
  // Members not set here, such as shades, keep the defaults of ScreenFacts, and the expected sets
  // below depend on those as well.
  ScreenFacts f;
  // The row that was clicked; the cases use -1 for the empty list area. It is independent of
  // currentScreen.
  f.contextScreen = 2;
  f.pictureItem = true;
  f.pictures = 1;
  f.screensInPackage = 5;
  f.hasBackgroundScreen = true;
  f.currentScreen = 2;
  f.contextCmyk = true;
  f.anyCmyk = true;
  return f;
}

// The submenu title's id is negative, so it cannot collide with the positive command ids in the
// same map.
constexpr int kCmykMenu = -32793;

TEST(ItemMenuRules, TheScreenMenuStateByState) {
  const std::set<int> quick = {32781, 32782, 32783, 32784, 32785, 32786};
  // Takes the set by value, so the base set stays as it is for the other cases.
  const auto with = [](std::set<int> a, std::initializer_list<int> more) {
    a.insert(more);
    return a;
  };
  // Leaves out 32779, 32798 and 32800: the first two need their windows, which ordinary() does not
  // set, and the third is gray in each state tested here.
  const std::set<int> ordinaryEnabled = with(quick, {32775, 32776, 32777, 32778, 32799, kCmykMenu, 32787, 32788, 32789,
                                                     32790, 32791, 32792, 32796, 32797, 32801, 32802, 32803, 32804});
  const std::vector<ScreenCase> cases = {
      {"an ordinary screen: the entries without a window stay grayed, the output and simulation parameters not",
       [](ScreenFacts&) {}, ordinaryEnabled},
      {"its flags checked",
       [](ScreenFacts& f) { f.showProtect = f.compressed = true; },
       ordinaryEnabled,
       {32775, 32777}},
      {"the tool windows there: tone curve and enlarged screen follow their rules",
       [](ScreenFacts& f) { f.toneCurveWindow = f.enlargedWindow = true; }, with(ordinaryEnabled, {32779, 32798})},
      {"two shades gray the first three quick-mask entries, the enlarged screen and the tone curve",
       [](ScreenFacts& f) {
         // Both windows are present, yet 32779 and 32798 are missing from the expected set: two
         // shades outweigh an available window.
         f.shades = 2;
         f.toneCurveWindow = f.enlargedWindow = true;
       },
       [&] {
         // The lambda is called on the spot while the table is being built, and it works on a
         // copy, so the shared set is not changed.
         std::set<int> e = ordinaryEnabled;
         for (int id : {32781, 32782, 32783}) e.erase(id);
         return e;
       }()},
      {"a virtual screen: no show protect, no first submenu, no tone curve; invert goes with two shades",
       [](ScreenFacts& f) {
         // The two shades are what gray 32779 here: the next test has a virtual screen without
         // that change, and there the entry is enabled.
         f.isVirtual = true;
         f.shades = 2;
         f.toneCurveWindow = true;
       },
       {32776, 32777, 32778, 32784, 32785, 32786, 32796, 32797, 32801, 32802, 32803, 32804}},
      {"no CMYK property: no 'none', and no profile without one in the package",
       [](ScreenFacts& f) { f.contextCmyk = f.anyCmyk = false; },
       [&] {
         // The CMYK submenu's title stays enabled; just these two ids are taken out of the copied
         // set.
         std::set<int> e = ordinaryEnabled;
         e.erase(32791);
         e.erase(32792);
         return e;
       }()},
      {"the picture's edit toggle on: no exchange", [](ScreenFacts& f) { f.pictureEditOn = true; },
       [&] {
         std::set<int> e = ordinaryEnabled;
         e.erase(32801);
         return e;
       }()},
      {"package 0 with two screens and a picture: no remove all", [](ScreenFacts& f) { f.screensInPackage = 2; },
       [&] {
         // At two screens the picture still lets 32796 through; the next case drops the picture
         // and loses that entry too.
         std::set<int> e = ordinaryEnabled;
         e.erase(32797);
         return e;
       }()},
      {"package 0 with two screens and no picture: neither removal",
       [](ScreenFacts& f) {
         f.screensInPackage = 2;
         f.pictureItem = false;
         f.pictures = 0;
       },
       [&] {
         std::set<int> e = ordinaryEnabled;
         e.erase(32796);
         e.erase(32797);
         return e;
       }()},
      {"a background screen: its commands and submenus grayed",
       [](ScreenFacts& f) { f.background = true; },
       {32775, 32776, 32781, 32782, 32783, 32784, 32785, 32786, 32804}},
      {"the empty list area with a picture: only remove all", [](ScreenFacts& f) { f.contextScreen = -1; }, {32797}},
      {"the empty list area of package 0, screen 0 current, nothing but screens: nothing",
       [](ScreenFacts& f) {
         // Differs from the case above in two facts, the current screen and the number of
         // pictures; together they take away 32797 as well.
         f.contextScreen = -1;
         f.currentScreen = 0;
         f.pictures = 0;
       },
       {}},
      {"the empty list area of package 1 with three screens: remove all",
       [](ScreenFacts& f) {
         f.contextScreen = -1;
         // The current screen is still 2 and pictureItem still true from ordinary(); just the
         // facts named here change.
         f.packageNr = 1;
         f.pictures = 0;
         f.screensInPackage = 3;
       },
       {32797}},
      {"the blotch: remove, exchange and properties",
       [](ScreenFacts& f) { f.blotch = true; },
       {32796, 32797, 32801, 32804}},
      {"editing off: everything grayed", [](ScreenFacts& f) { f.editEnabled = false; }, {}},
  };
  // Facts and menu are made anew for each case, so no state or check mark carries over from the
  // one before.
  for (const ScreenCase& c : cases) {
    ScreenFacts f = ordinary();
    c.set(f);
    QMenu menu;
    build(menu, kScreenMenu, nullptr);
    // Must come after build(), since the rules work on the entries that build() has put into the
    // menu.
    applyScreenRules(menu, f, &numbered);
    const std::map<int, Shown> entries = entriesOf(menu);
    EXPECT_EQ(enabledOf(entries), c.enabled) << c.name;
    // Gathered from grayed entries too, so a check mark on a disabled entry would also be noticed.
    std::set<int> checked;
    for (const auto& [id, s] : entries)
      if (s.checked) checked.insert(id);
    EXPECT_EQ(checked, c.checked) << c.name;
  }
}

// The screen row's tool windows and its conversion, greyed, say why in tip and status text in
// every state that greys them; enabled, they say nothing.
TEST(ItemMenuRules, TheGreyedToolWindowsAndTheConversionSayWhy) {
  const struct {
    const char* name;
    std::function<void(ScreenFacts&)> set;
    std::set<int> greyed;
  } cases[] = {
      {"an ordinary screen", [](ScreenFacts&) {}, {32800}},
      {"two shades", [](ScreenFacts& f) { f.shades = 2; }, {32779, 32798, 32800}},
      {"a virtual screen", [](ScreenFacts& f) { f.isVirtual = true; }, {32798, 32800}},
      {"the blotch", [](ScreenFacts& f) { f.blotch = true; }, {32779, 32798, 32800}},
      {"the empty area", [](ScreenFacts& f) { f.contextScreen = -1; }, {32779, 32798, 32800}},
      {"editing off", [](ScreenFacts& f) { f.editEnabled = false; }, {32779, 32798, 32800}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFacts f = ordinary();
    // With both windows present a gray entry is due to the screen's state and not to a missing
    // window, so the first case leaves just 32800 gray. Set before the case's own change, which
    // could override it.
    f.enlargedWindow = f.toneCurveWindow = true;  // as the page has them
    c.set(f);
    QMenu menu;
    build(menu, kScreenMenu, nullptr);
    applyScreenRules(menu, f, &numbered);
    std::set<int> greyed;
    for (const int id : {32779, 32798, 32800}) {
      QAction* a = find(menu, id);
      // Ends the test at once, because the pointer is dereferenced in the next lines.
      ASSERT_NE(a, nullptr) << id;
      if (a->isEnabled()) {
        // Only the status tip is tested for emptiness: a QAction without a tip of its own returns
        // its text from toolTip().
        EXPECT_TRUE(a->statusTip().isEmpty()) << id;
        continue;
      }
      greyed.insert(id);
      EXPECT_FALSE(a->statusTip().isEmpty()) << id << " is greyed without a reason";
      EXPECT_EQ(a->toolTip(), a->statusTip()) << id;
    }
    EXPECT_EQ(greyed, c.greyed);
    // QMenu does not show its actions' tool tips unless this property is on, and it is off by
    // default; without it the reasons would not appear as tips.
    EXPECT_TRUE(menu.toolTipsVisible());
  }
}

// 248 or 249 for compress all by the context screen's state; 138 for two shades, else 139.
TEST(ItemMenuRules, TheChangingTexts) {
  // Runs all four combinations, which shows that each text depends on its own fact alone:
  // compressed with five shades gives "T249" and "T139".
  for (const bool compressed : {false, true})
    for (const unsigned short shades : {2, 5}) {
      ScreenFacts f = ordinary();
      f.compressed = compressed;
      f.shades = shades;
      QMenu menu;
      build(menu, kScreenMenu, nullptr);
      applyScreenRules(menu, f, &numbered);
      const std::map<int, Shown> e = entriesOf(menu);
      EXPECT_EQ(e.at(32778).text, numbered(compressed ? 249 : 248));
      EXPECT_EQ(e.at(32800).text, numbered(shades == 2 ? 138 : 139));
    }
}

// Several screens selected keep the commands for several (show flags, compress, remove,
// convert, quick mask) and lose the rest with every submenu; no separator is left doubled,
// first or last.
TEST(ItemMenuRules, SeveralSelectedScreensPruneTheMenus) {
  for (const int resource : {kScreenMenu, kColourMenu}) {
    ScreenFacts f = ordinary();
    f.selected = 2;
    // The view has to match the menu: the engraving view for the screen menu, the colorway view
    // for the colour menu.
    f.screenDisplayMode = resource == kScreenMenu;
    QMenu menu;
    build(menu, resource, nullptr);
    applyScreenRules(menu, f, &numbered);
    // Collects ids whether enabled or not, because pruned entries must be gone, not just gray.
    // 32800 is expected here although it is gray for an ordinary screen.
    std::set<int> ids;
    for (const auto& [id, s] : entriesOf(menu)) ids.insert(id);
    const std::set<int> expected = resource == kScreenMenu ? std::set<int>{32775, 32776, 32777, 32781, 32782, 32783,
                                                                           32784, 32785, 32786, 32794, 32796, 32800}
                                                           : std::set<int>{33000, 33001, 33002, 33010, 33012};
    EXPECT_EQ(ids, expected) << resource;
    const QList<QAction*> actions = menu.actions();
    // front() and back() below may not be called on an empty list.
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_FALSE(actions.front()->isSeparator());
    EXPECT_FALSE(actions.back()->isSeparator());
    for (qsizetype i = 1; i < actions.size(); ++i)
      EXPECT_FALSE(actions[i]->isSeparator() && actions[i - 1]->isSeparator()) << resource << " at " << i;
  }
}

// In the colorway view the removals count the background screen: below 3 screens with it
// (2 without) neither is offered.
TEST(ItemMenuRules, TheColourMenuCountsTheBackgroundScreen) {
  struct Case {
    // Includes the background screen: 3 with it leaves two others, just like 2 without it, and
    // both offer 33012 alone. 4 with it leaves three others and adds 33013.
    unsigned short screens;
    bool background;
    std::set<int> removals;
  };
  for (const Case& c :
       std::vector<Case>{{2, true, {}}, {2, false, {33012}}, {3, true, {33012}}, {4, true, {33012, 33013}}}) {
    ScreenFacts f = ordinary();
    f.screenDisplayMode = false;
    // No picture, so that the number of screens alone decides about the removals.
    f.pictureItem = false;
    f.pictures = 0;
    f.screensInPackage = c.screens;
    f.hasBackgroundScreen = c.background;
    QMenu menu;
    build(menu, kColourMenu, nullptr);
    applyScreenRules(menu, f, &numbered);
    std::set<int> removals;
    for (int id : enabledOf(entriesOf(menu)))
      if (id == 33012 || id == 33013) removals.insert(id);
    EXPECT_EQ(removals, c.removals) << c.screens << (c.background ? " with" : " without") << " background";
  }
}

// Three parts: the picture's removal by package and screen count, the picture menu with editing
// off, and the background menu in both views.
TEST(ItemMenuRules, ThePictureAndBackgroundMenus) {
  struct PictureCase {
    unsigned short package, screens;
    bool background;
    bool removable;
  };
  // Package 0 lets its picture go when it has a screen besides the background: one screen that is
  // the background gives false, one ordinary screen gives true. Package 1 allows it even with no
  // screens.
  for (const PictureCase& c : std::vector<PictureCase>{
           {0, 0, false, false}, {0, 1, true, false}, {0, 1, false, true}, {0, 3, true, true}, {1, 0, false, true}}) {
    PictureFacts f;
    f.packageNr = c.package;
    f.screensInPackage = c.screens;
    f.screenZeroIsBackground = c.background;
    // The same in all the cases, so the check mark on 32812 is also tested where removal is
    // refused.
    f.compressed = true;
    QMenu menu;
    build(menu, kPictureMenu, nullptr);
    applyPictureRules(menu, f);
    const std::map<int, Shown> e = entriesOf(menu);
    EXPECT_EQ(e.at(32810).enabled, c.removable) << c.package << "/" << c.screens;
    EXPECT_TRUE(e.at(32812).checked);
  }
  PictureFacts off;
  off.editEnabled = false;
  QMenu picture;
  build(picture, kPictureMenu, nullptr);
  applyPictureRules(picture, off);
  EXPECT_TRUE(enabledOf(entriesOf(picture)).empty());

  // Keeps the defaults apart from the mark flag: no structure is set, so 32844 is neither enabled
  // nor checked.
  BackgroundFacts none;
  none.showMark = true;
  QMenu plain;
  build(plain, kBackgroundMenu, nullptr);
  applyBackgroundRules(plain, none, &numbered);
  std::map<int, Shown> e = entriesOf(plain);
  EXPECT_EQ(enabledOf(e), (std::set<int>{32843, 32845, 32846, 32847, 32848}));
  EXPECT_TRUE(e.at(32845).checked);
  EXPECT_FALSE(e.at(32844).checked);
  BackgroundFacts structure;
  // The opposite state: the colorway view with a loaded, compressed structure, which enables and
  // checks 32844.
  structure.screenDisplayMode = false;
  structure.structurePackage = 2;
  structure.structureLoaded = structure.structureCompressed = true;
  QMenu colour;
  build(colour, kBackgroundMenu, nullptr);
  applyBackgroundRules(colour, structure, &numbered);
  e = entriesOf(colour);
  // Uses count() since the entry must be absent from the menu, which the enabled set could not
  // tell from gray.
  EXPECT_EQ(e.count(32846), 0u) << "no show protect in the colorway view";
  EXPECT_EQ(e.at(32842).text, numbered(350));
  EXPECT_TRUE(e.at(32844).enabled && e.at(32844).checked);
}

// ---- the real page

class ItemMenus : public ColorInfoWindow {
 protected:
  // The hook is static and the tests leave lambdas in it that refer to their own locals, so it is
  // cleared before the window is torn down.
  void TearDown() override {
    CPackageDialog::menuHook() = nullptr;
    ColorInfoWindow::TearDown();
  }
  // Opens the window on the first call and shows it again on later ones, so a test can switch the
  // view halfway; it must then use the newly returned page.
  CPackageDialog* pageOf(bool engraving, unsigned short p = 0) {
    d = design ? reshow() : show();
    if (!d) return nullptr;
    d->SetListMode(engraving);
    drain();
    CPackageDialog* page = d->packageDialog(p);
    // The same list point to which the tests later send their context events.
    if (page) QCursor::setPos(page->GetListControl()->mapToGlobal(QPoint(5, 5)));
    return page;
  }
  // The menu a right-click message shows (its resource number, "" none), answered with pick.
  QString menuOf(CPackageDialog* page, int message, std::uintptr_t w, std::intptr_t l, int pick = 0) {
    // Stays empty when the message opens no menu, as the hook then does not run.
    QString shown;
    CPackageDialog::menuHook() = [&](QMenu& menu) {
      shown = menu.objectName();
      // Copied inside the hook, while the menu is at hand; tests read the copy after menuOf() has
      // returned.
      entries = entriesOf(menu);
      return pick;
    };
    controls::ControlMessageEvent::send(page, message, w, l);
    // The hook refers to locals of this function and must not outlive the call.
    CPackageDialog::menuHook() = nullptr;
    return shown;
  }
  CColorInfoDialog* d = nullptr;
  std::map<int, Shown> entries;
};

TEST_F(ItemMenus, ARightClickShowsTheMenuOfTheItemKind) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  EXPECT_EQ(menuOf(page, items::picture_msg::RightPress, 0, 0), QStringLiteral("6095"));
  EXPECT_EQ(menuOf(page, items::screen_msg::RightButton, 0, 0), QStringLiteral("11144")) << "the background screen";
  // The last argument is the screen's number: 0 is the background here and 1 an ordinary screen.
  // The colour row's message below carries its number in the argument before it.
  EXPECT_EQ(menuOf(page, items::screen_msg::RightButton, 0, 1), QStringLiteral("6094"));
  EXPECT_TRUE(entries.at(32796).enabled);
  // The empty part of the list.
  QString shown;
  // Set by hand because menuOf() sends a control message, while the empty area is reached through
  // a Qt context event.
  CPackageDialog::menuHook() = [&](QMenu& menu) {
    shown = menu.objectName();
    entries = entriesOf(menu);
    return 0;
  };
  const QPoint at = page->GetListControl()->mapToGlobal(QPoint(5, 5));
  // No drain() separates this from the right click just sent. In the next test a mouse event at
  // such a moment opens nothing; this keyboard one has to open the menu.
  QContextMenuEvent event(QContextMenuEvent::Keyboard, page->mapFromGlobal(at), at);
  QCoreApplication::sendEvent(page, &event);
  EXPECT_EQ(shown, QStringLiteral("6094"));
  std::set<int> enabled = enabledOf(entries);
  // Taken out whether present or not, so the check holds for a design that offers it and for one
  // that does not.
  enabled.erase(32797);
  EXPECT_TRUE(enabled.empty()) << "only remove all may be offered below the rows";

  page = pageOf(false);
  ASSERT_TRUE(page);
  EXPECT_EQ(menuOf(page, items::screen_colour_msg::RightPress, 1, 0), QStringLiteral("11143"));
}

// A command that opens a modal window (Profile...) runs an event loop of its own before the
// right click's own context event comes: that event still opens no second menu; a later one does.
TEST_F(ItemMenus, AModalCommandLeavesNoSecondMenuBehindIt) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  bool answered = false;
  // Has to be started before menuOf(), which does not return until the modal window closes; the
  // timer fires inside that window's own event loop.
  QTimer::singleShot(100, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      // Shows that a modal window really came up; without it the check for a second menu would
      // prove little.
      answered = true;
      static_cast<QDialog*>(m)->reject();
    }
  });
  EXPECT_EQ(menuOf(page, items::screen_msg::RightButton, 0, 1, ids::kProfile.screen), QStringLiteral("6094"));
  EXPECT_TRUE(answered) << "the profile window was shown and cancelled";
  int menus = 0;
  // menuOf() has cleared its own hook, so a counting one takes its place for both events below.
  CPackageDialog::menuHook() = [&](QMenu&) {
    ++menus;
    return 0;
  };
  const QPoint at = page->GetListControl()->mapToGlobal(QPoint(5, 5));
  QContextMenuEvent same(QContextMenuEvent::Mouse, page->mapFromGlobal(at), at);
  // Sent before any drain(), so it still belongs to the click that opened the first menu.
  QCoreApplication::sendEvent(page, &same);
  EXPECT_EQ(menus, 0) << "the click's own context event";
  // Lets pending events run, after which the next context event counts as a click of its own.
  drain();
  QContextMenuEvent later(QContextMenuEvent::Mouse, page->mapFromGlobal(at), at);
  QCoreApplication::sendEvent(page, &later);
  EXPECT_EQ(menus, 1) << "a later right click";
}

}  // namespace
}  // namespace veyra::colorinfo::test
