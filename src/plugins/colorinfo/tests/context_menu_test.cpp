// The colour-information window's context menus through the real host on a real design: which
// entries each menu has and enables, and what their commands record, answered both ways.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

#include "color_info_window_fixture.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/mask_info.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo::test {
namespace {

struct Entry {
  int command;
  bool enabled;
  friend bool operator==(const Entry&, const Entry&) = default;
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.command << (e.enabled ? "" : " greyed"); }

class ContextMenus : public ColorInfoWindow {
 protected:
  // The minimal design with three colorways.
  CColorInfoDialog* showColorways() {
    open(true);
    ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
    EXPECT_EQ(info->AddColorway(QStringLiteral("Dusk")), S_OK);
    EXPECT_EQ(info->AddColorway(QStringLiteral("Dawn")), S_OK);
    drain();
    CColorInfoDialog* d = reshow();
    if (d && d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
    drain();
    return d;
  }
  // The entries of the menu a right click at p shows, and what a pick of `pick` then does.
  std::vector<Entry> menuAt(CColorInfoDialog* d, const QPoint& global, int pick = 0) {
    std::vector<Entry> entries;
    d->menuHook = [&](QMenu& menu) {
      for (QAction* a : menu.actions()) entries.push_back({a->data().toInt(), a->isEnabled()});
      return pick;
    };
    d->OnContextMenu(global);
    d->menuHook = nullptr;
    return entries;
  }
  QPoint onTabs(CColorInfoDialog* d) const { return d->tabs()->mapToGlobal(d->tabs()->rect().center()); }
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  unsigned short colorways() {
    unsigned short n = 0;
    reads::colorInfoOf(design.Get())->GetNumberOfColorways(&n);
    return n;
  }
  char locked() {
    char on = 0;
    reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get())->GetLockColorway(&on);
    return on;
  }
};

// Package 0's menu has three entries, another package's four; burning in needs package 0's
// alpha mask. A current screen adds its output and simulation parameters.
TEST_F(ContextMenus, ThePackageMenuByPackage) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  ComPtr<IMaskInfoHeader> masks;
  ASSERT_EQ(design->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), S_OK);
  short alpha = -1;
  masks->GetAlphaMaskNrForPackage(0, &alpha);
  EXPECT_EQ(menuAt(d, onTabs(d)),
            (std::vector<Entry>{{32861, true}, {32859, alpha >= 0}, {32857, true}, {32802, true}, {32803, true}}));
  ASSERT_EQ(design->SetCurrentPackage(1, 1), S_OK);
  drain();
  EXPECT_EQ(
      menuAt(d, onTabs(d)),
      (std::vector<Entry>{{32861, true}, {32858, true}, {32856, true}, {32857, true}, {32802, true}, {32803, true}}));
  d->EnableControls(false);
  EXPECT_TRUE(menuAt(d, onTabs(d)).empty()) << "no menu while the controls are disabled";
}

// Removing a package asks confirmation 6: cancelled records nothing; confirmed, the host removes
// the package and undo brings it back.
TEST_F(ContextMenus, RemovingAPackageAsksFirst) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  ASSERT_EQ(design->SetCurrentPackage(1, 1), S_OK);
  drain();
  const DesignSnapshot earlier = records();
  const unsigned int before = doneCount();
  texts->texts->answer = 2;
  menuAt(d, onTabs(d), 32856);
  drain();
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("confirmation")), std::vector<int>{6});
  EXPECT_EQ(doneCount(), before);
  texts->texts->answer = 1;
  menuAt(d, onTabs(d), 32856);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 14);
  waitForRun(before);
  EXPECT_EQ(d->GetPackageCount(), 1);
  EXPECT_EQ(d->tabs()->count(), 1);
  unsigned int id = 0;
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  ASSERT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0), S_OK);
  drain();
  EXPECT_EQ(d->tabs()->count(), 2);
  EXPECT_EQ(veyra::test::snapshotDifferences(earlier, records()), QStringList());
}

// In the colorway list the colorway menu: without a colorway under it only add and lock;
// the mask menu's commands are greyed until the mask pages exist.
TEST_F(ContextMenus, TheListsMenus) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  d->menuHook = [](QMenu& menu) {
    for (QAction* a : menu.actions()) EXPECT_FALSE(a->isEnabled()) << a->data().toInt();
    return 0;
  };
  d->ShowMaskMenu({});
  d->menuHook = nullptr;
  if (d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  ASSERT_FALSE(d->maskListFlag());
  drain();
  const QPoint list = d->itemList()->mapToGlobal(d->itemList()->rect().center());

  EXPECT_EQ(menuAt(d, list), (std::vector<Entry>{{32901, true},
                                                 {32902, false},
                                                 {32903, false},
                                                 {32904, false},
                                                 {32905, false},
                                                 {32906, true},
                                                 {32907, false},
                                                 {32908, true}}));
  EXPECT_EQ(menuAt(d, onTabs(d)).front().command, 32861) << "outside the list the package menu";
}

// The colorway commands on a colorway: duplicate, delete after confirmation 7, keep only the
// current one after question 25, each answered both ways; in the engraving view none acts.
TEST_F(ContextMenus, ColorwayCommands) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  const unsigned short n = colorways();
  ASSERT_GE(n, 2);
  d->setMenuColorway(1);
  unsigned int before = doneCount();
  d->OnListCommand(32903);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 34);
  waitForRun(before);
  EXPECT_EQ(colorways(), n + 1);

  before = doneCount();
  texts->texts->answer = 2;
  d->OnListCommand(32904);
  drain();
  EXPECT_EQ(doneCount(), before) << "confirmation 7 cancelled";
  texts->texts->answer = 1;
  d->OnListCommand(32904);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 11);
  waitForRun(before);
  EXPECT_EQ(colorways(), n);

  before = doneCount();
  texts->texts->answer = 7;
  d->OnListCommand(32905);
  drain();
  EXPECT_EQ(doneCount(), before) << "question 25 answered no";
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("question")), std::vector<int>{25});
  texts->texts->answer = 6;
  d->OnListCommand(32905);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 12);
  waitForRun(before);
  EXPECT_EQ(colorways(), 1);

  d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  ASSERT_TRUE(d->maskListFlag());
  before = doneCount();
  d->OnListCommand(32903);
  drain();
  EXPECT_EQ(doneCount(), before) << "no colorway command in the engraving view";
}

// Locking asks confirmation 10 and clears the undo history; unlocking asks nothing.
TEST_F(ContextMenus, LockingTheColorwayClearsTheUndoHistory) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  d->setMenuColorway(1);
  unsigned int before = doneCount();
  d->OnListCommand(32903);
  waitForRun(before);
  ASSERT_GT(doneCount(), 0u);
  texts->texts->answer = 2;
  d->OnListCommand(32906);
  EXPECT_FALSE(locked());
  EXPECT_GT(doneCount(), 0u);
  texts->texts->answer = 1;
  d->OnListCommand(32906);
  EXPECT_TRUE(locked());
  EXPECT_EQ(doneCount(), 0u) << "the undo history is gone";
  texts->texts->messages.clear();
  d->OnListCommand(32906);
  EXPECT_FALSE(locked());
  EXPECT_TRUE(texts->texts->numbers(QStringLiteral("confirmation")).empty()) << "unlocking asks nothing";
}

}  // namespace
}  // namespace veyra::colorinfo::test
