// The colour-information window's drags and drops through the real host on real designs:
// colorway rows dragged with the mouse onto others and onto the trash, package tabs on the
// trash, the mask drop rules, a colorway of another window imported under a free name, the
// export into another design file, the colorway rows' clicks and the mask toggle drag.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "color_info_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/rollshelf_items.h"
#include "job_bytes.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/name_entry_dialog.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/hidden_designs_app.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/colorway_item.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/mask_item.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::colorinfo::test {
namespace {

using controls::ControlMessageEvent;

class ColorInfoDrops : public ColorInfoWindow {
 protected:
  void SetUp() override {
    ColorInfoWindow::SetUp();
    DllSetTrash(&trash);
  }
  void TearDown() override {
    items::CItem::setDragRunner(nullptr);
    DllReleaseTrash();  // setting null publishes nothing
    ColorInfoWindow::TearDown();
  }
  // The minimal design with three colorways, in the colorway view.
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
  static items::CItem* row(CColorInfoDialog* d, unsigned int i) {
    ComPtr<IScrollContainerItem> r;
    d->itemList()->GetItem(i, r.ReleaseAndGetAddressOf());
    return dynamic_cast<items::CItem*>(r.Get());
  }
  // Presses on the row beside its picture and moves away with the button held; `during` runs
  // while the drag does, with its data.
  void dragRow(items::CItem* from, const std::function<void(items::CItem*, QMimeData*)>& during) {
    items::CItem::setDragRunner([&](items::CItem* source, QMimeData* data, Qt::DropActions) {
      during(source, data);
      delete data;
      return Qt::MoveAction;
    });
    const QPoint at(100, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, from->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(from, &press);
    const QPoint away = at + QPoint(0, 30);
    QMouseEvent move(QEvent::MouseMove, away, from->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(from, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, away, from->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(from, &release);
    items::CItem::setDragRunner(nullptr);
    drain();
  }
  // The dragged data dropped on the row's upper or lower half.
  static void dropOn(items::CItem* target, items::CItem* source, QMimeData* data, bool upper = true) {
    const QPoint at(100, upper ? 3 : target->height() - 3);
    target->enterDrag(data, at, Qt::LeftButton, Qt::NoModifier);
    target->moveDrag(at, Qt::NoModifier);
    target->drop(data, source, at, Qt::NoModifier);
  }
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  QStringList colorwayNames(IPattern* of = nullptr) {
    const ComPtr<IColorInfo> info = reads::colorInfoOf(of ? of : design.Get());
    QStringList names;
    for (unsigned short i = 0; i < reads::colorwayCount(info.Get()); ++i) names << reads::colorwayName(info.Get(), i);
    return names;
  }
  QByteArray recorded() { return archiveBytes(colorInfo->recorder().archive()); }
  void undoLast() {
    unsigned int id = 0;
    ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
    ASSERT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0), S_OK);
    drain();
  }

  widgets::CVeyraTrash trash;
};

// A colorway row dragged onto another records job 42 with both colorway numbers, and undo
// brings the order back; onto itself nothing.
TEST_F(ColorInfoDrops, AColorwayRowDroppedOnAnotherMovesItsColorway) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  const QStringList before = colorwayNames();
  ASSERT_EQ(before.size(), 3);
  // The press on the row makes its colorway current, a view setting no undo covers.
  ASSERT_EQ(reads::colorInfoOf(design.Get())->SetCurrentColorway(2, 1), S_OK);
  drain();
  const DesignSnapshot earlier = records();
  unsigned int done = doneCount();
  dragRow(row(d, 2), [&](items::CItem* source, QMimeData* data) { dropOn(row(d, 0), source, data); });
  waitForRun(done);
  const QByteArray moved = Bytes().i32(42).i16(2).i16(0).bytes();
  EXPECT_EQ(recorded().left(moved.size()), moved);
  EXPECT_EQ(colorwayNames(), (QStringList{before[2], before[0], before[1]}));
  EXPECT_EQ(d->GetColorwayName(0), before[2]) << "the window follows";
  undoLast();
  EXPECT_EQ(colorwayNames(), before);
  EXPECT_EQ(veyra::test::snapshotDifferences(earlier, records()), QStringList());

  done = doneCount();
  dragRow(row(d, 1), [&](items::CItem* source, QMimeData* data) { dropOn(row(d, 1), source, data); });
  EXPECT_EQ(doneCount(), done) << "a colorway onto itself";
}

// Onto the trash: confirmation 7, answered both ways; the last colorway is refused and stays.
TEST_F(ColorInfoDrops, TheTrashRemovesADraggedColorwayButNeverTheLast) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  texts->texts->answer = 2;
  unsigned int done = doneCount();
  bool removable = false;
  dragRow(row(d, 1), [&](items::CItem*, QMimeData*) {
    removable = d->OnQueryRemoveItem();
    trash.Drop();
  });
  EXPECT_TRUE(removable);
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("confirmation")), std::vector<int>{7});
  EXPECT_EQ(doneCount(), done) << "cancelled";
  texts->texts->answer = 1;
  for (int left = 3; left > 1; --left) {
    done = doneCount();
    dragRow(row(d, 1), [&](items::CItem*, QMimeData*) { trash.Drop(); });
    EXPECT_EQ(colorInfo->recorder().jobCode(), 11);
    waitForRun(done);
    EXPECT_EQ(colorwayNames().size(), left - 1);
  }
  done = doneCount();
  dragRow(row(d, 0), [&](items::CItem*, QMimeData*) {
    removable = d->OnQueryRemoveItem();
    trash.Drop();
  });
  drain();
  EXPECT_FALSE(removable);
  EXPECT_EQ(doneCount(), done);
  EXPECT_EQ(colorwayNames().size(), 1);
  // A mask drag in the colorway view does not make the window the trash's source.
  d->OnItemDragStart(1, drag::ItemKind_Mask);
  EXPECT_EQ(d->draggedMask(), -1);
}

// A tab goes to the trash under its package number; package 0 never goes.
TEST_F(ColorInfoDrops, APackageTabOnTheTrash) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  ASSERT_EQ(d->tabTable().size(), 2u);
  const int motif = d->tabTable()[0] == 1 ? 0 : 1;
  d->OnPackageDragStart(1 - motif);
  EXPECT_FALSE(d->OnQueryRemoveItem());
  const unsigned int done = doneCount();
  EXPECT_TRUE(trash.Drop());
  drain();
  EXPECT_EQ(doneCount(), done);
  d->OnPackageDragEnd();
  EXPECT_EQ(d->draggedPackage(), -1);
  texts->texts->answer = 1;
  d->OnPackageDragStart(motif);
  EXPECT_TRUE(d->OnQueryRemoveItem());
  EXPECT_TRUE(trash.Drop());
  const QByteArray removal = Bytes().i32(14).u16(1).bytes();
  EXPECT_EQ(recorded().left(removal.size()), removal);
  waitForRun(done);
  d->OnPackageDragEnd();
  EXPECT_EQ(d->tabs()->count(), 1);
}

// Mask rows move by their row numbers: onto itself, the upper half of the next or the lower
// half of the previous row nothing; a copy nothing.
TEST_F(ColorInfoDrops, MaskDropsFollowTheRowRules) {
  open(false);
  ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  for (int i = 0; i < 4; ++i) ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  drain();
  CColorInfoDialog* d = reshow();
  ASSERT_TRUE(d);
  d->SetListMode(true);
  drain();
  ASSERT_GE(d->GetMaskCount(), 5);
  struct Case {
    unsigned int from, to;
    bool upper;
    Qt::DropAction action;
    int job;  // the new position, -1 none
  };
  const Case cases[] = {{2, 3, true, Qt::MoveAction, -1},  {2, 1, false, Qt::MoveAction, -1},
                        {2, 4, false, Qt::MoveAction, 3},  {2, 1, true, Qt::MoveAction, 0},
                        {2, 4, false, Qt::CopyAction, -1}, {2, 2, true, Qt::MoveAction, -1}};
  for (const Case& c : cases) {
    drag::MaskItemRecord r;
    r.list = drag::objectId(static_cast<ICustomHarrowgateCtrl*>(d->itemList()));
    r.design = drag::objectId(design.Get());
    r.itemId = c.from;
    Qt::DropAction action = c.action;
    _ListDropNotify n;
    n.kind = drag::ItemKind_Mask;
    n.list = d->itemList();
    n.itemId = c.to;
    n.upperHalf = c.upper;
    n.action = &action;
    const unsigned int done = doneCount();
    ControlMessageEvent::send(d, items::item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(&r),
                              reinterpret_cast<std::intptr_t>(&n));
    if (c.job < 0) {
      drain();
      EXPECT_EQ(doneCount(), done) << c.from << " → " << c.to;
      continue;
    }
    waitForRun(done);
    const QByteArray expected = Bytes().i32(18).u16(1).u16(unsigned(c.job)).bytes();
    EXPECT_EQ(recorded().left(expected.size()), expected) << c.from << " → " << c.to;
  }
}

// A colorway of another window's design comes in under a free name: information 30 and the name
// dialog at each clash; a cancel records nothing.
TEST_F(ColorInfoDrops, AColorwayOfAnotherWindowIsImportedUnderAFreeName) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  const QString otherPath = veyra::test::freshDir(QStringLiteral("colorinfo-drop")) + QStringLiteral("/O.ziz");
  ComPtr<IPattern> otherDesign = reopened(veyra::test::buildDesign(otherPath, {48, 32, true, 1}), otherPath);
  ASSERT_TRUE(otherDesign);
  QWidget otherHost;
  otherHost.resize(300, 600);
  otherHost.show();
  auto* other = new CColorInfoDialog(*colorInfo, &otherHost, 0);
  other->OnInitDialog();
  other->SetPattern(otherDesign.Get(), 0, false);
  other->show();
  drain();
  if (other->maskListFlag()) other->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  drain();
  ASSERT_FALSE(other->maskListFlag());
  ASSERT_TRUE(row(other, 0));
  const QString clash = colorwayNames()[0];
  ASSERT_EQ(colorwayNames(otherDesign.Get())[0], clash);
  QStringList proposed;
  d->nameHook = [&](QString& name) {
    proposed << name;
    name = proposed.size() == 1 ? QStringLiteral("Dusk") : QStringLiteral("Noon");
    return true;
  };
  dragRow(row(other, 0), [&](items::CItem* source, QMimeData* data) { dropOn(row(d, 0), source, data); });
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("info")), (std::vector<int>{30, 30})) << "clashed twice";
  ASSERT_EQ(proposed.size(), 2);
  EXPECT_FALSE(colorwayNames().contains(proposed[0])) << "a free name is proposed";
  EXPECT_EQ(colorInfo->recorder().jobCode(), 43);
  EXPECT_TRUE(recorded().contains(Bytes().units(QStringLiteral("Noon")).bytes()));
  drain();
  const QByteArray last = recorded();
  d->nameHook = [](QString&) { return false; };
  dragRow(row(other, 0), [&](items::CItem* source, QMimeData* data) { dropOn(row(d, 1), source, data); });
  EXPECT_EQ(recorded(), last) << "cancelled: nothing recorded";
  d->nameHook = nullptr;
  delete other;
  otherDesign->Destroy();
}

// The export copies the current colorway into the other file, under a free name after a clash;
// a cancelled name leaves the file byte for byte; a file that cannot be opened is warning 35.
TEST_F(ColorInfoDrops, TheCurrentColorwayIsExportedIntoAnotherFile) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  const QString target = veyra::test::freshDir(QStringLiteral("colorinfo-export")) + QStringLiteral("/T.ziz");
  {
    ComPtr<IPattern> made = reopened(veyra::test::buildDesign(target, {48, 32, true, 1}), target);
    ASSERT_TRUE(made);
    made->CloseFile(0);
    made->Destroy();
  }
  veyra::test::HiddenDesignsApp app;
  CVeyraAppItf* previous = DllGetVeyraAppItf();
  DllSetVeyraAppItf(&app);
  d->exportFileHook = [&] { return target; };
  const auto fileBytes = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray untouched = fileBytes();
  d->nameHook = [](QString&) { return false; };
  d->ExportColorwayToDesign();
  EXPECT_EQ(fileBytes(), untouched) << "cancelled";
  EXPECT_TRUE(app.entries.empty()) << "the hidden design is released";
  d->nameHook = [](QString& name) {
    name = QStringLiteral("Sent");
    return true;
  };
  d->ExportColorwayToDesign();
  EXPECT_TRUE(app.entries.empty());
  ComPtr<IPattern> reread;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, reread.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(reread->SetName(target), S_OK);
  ASSERT_EQ(reread->OpenFile(PatternAccess_Read), S_OK);
  EXPECT_TRUE(colorwayNames(reread.Get()).contains(QStringLiteral("Sent")))
      << colorwayNames(reread.Get()).join(',').toStdString();
  reread->CloseFile(0);
  reread->Destroy();
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("info")), (std::vector<int>{30, 30})) << "a clash each time";
  const std::size_t warned = warnings().size();
  d->exportFileHook = [&] { return target + QStringLiteral(".missing.ziz"); };
  d->ExportColorwayToDesign();
  ASSERT_EQ(warnings().size(), warned + 1);
  EXPECT_EQ(warnings().back(), 35);
  d->exportFileHook = nullptr;
  d->nameHook = nullptr;
  DllSetVeyraAppItf(previous);
}

// A click on a row makes its colorway current; a right click opens the menu for that
// colorway, whose entries then act on it.
TEST_F(ColorInfoDrops, TheColorwayRowsClicks) {
  CColorInfoDialog* d = showColorways();
  ASSERT_TRUE(d);
  ControlMessageEvent::send(d, items::colorway_msg::LeftPress, 3, 2);
  drain();
  EXPECT_EQ(reads::currentColorway(reads::colorInfoOf(design.Get()).Get()), 2);
  std::vector<std::pair<int, bool>> entries;
  d->menuHook = [&](QMenu& menu) {
    for (QAction* a : menu.actions()) entries.emplace_back(a->data().toInt(), a->isEnabled());
    return 0;
  };
  ControlMessageEvent::send(d, items::colorway_msg::RightPress, 2, 1);
  d->menuHook = nullptr;
  EXPECT_EQ(d->draggedColorway(), 1);
  ASSERT_EQ(entries.size(), 8u);
  // Every entry works on the right-clicked colorway, its properties (32907) too.
  for (const auto& [command, enabled] : entries) EXPECT_TRUE(enabled) << command;
}

// A main toggle drag over the mask rows: at the release exactly the masks whose row now differs
// from the design get the row's state.
TEST_F(ColorInfoDrops, AMainToggleDragSetsThePassedMasks) {
  open(false);
  ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  drain();
  CColorInfoDialog* d = reshow();
  ASSERT_TRUE(d);
  d->SetListMode(true);
  drain();
  ComPtr<IMaskInfo> masks;
  ASSERT_EQ(design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), S_OK);
  const unsigned short n = d->GetMaskCount();
  ASSERT_GE(n, 4);
  for (unsigned short m = 0; m < n; ++m) ASSERT_EQ(masks->SetToggleStatusForMask(m, SelectStatus_Off, 1), S_OK);
  drain();
  // The rows of list positions 0 to 2 are passed with the value "on".
  d->OnMaskMainPress(1, 0);
  ASSERT_TRUE(d->toggleDragActive());
  for (unsigned int i = 0; i < 3; ++i) {
    ComPtr<IScrollContainerItem> r;
    d->itemList()->GetItem(i, r.ReleaseAndGetAddressOf());
    ComPtr<IMaskItem> item;
    ASSERT_EQ(queryInterface(r.Get(), item.ReleaseAndGetAddressOf()), S_OK);
    QRect rect;
    item->GetMainToggleRect(&rect);
    d->OnToggleDragMove(rect.center());
  }
  d->OnToggleDragRelease();
  drain();
  EXPECT_FALSE(d->toggleDragActive());
  int on = 0;
  for (unsigned short m = 0; m < n; ++m) {
    _ESelectStatus s = SelectStatus_Off;
    masks->GetToggleStatusForMask(m, &s);
    on += s == SelectStatus_On;
  }
  EXPECT_EQ(on, 3);
  d->OnToggleDragRelease();  // no drag: nothing
  EXPECT_FALSE(d->toggleDragActive());
}

// The engraving view's list pane shows the mask rows (without the colorway combo box) while
// the design has masks, and the rows follow masks added and removed; the colorway view shows
// the combo box again. A right click on a mask row brings the mask menu.
TEST_F(ColorInfoDrops, TheEngravingViewShowsTheMaskRows) {
  open(false);
  ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  CColorInfoDialog* d = reshow();
  ASSERT_TRUE(d);
  d->SetListMode(true);
  drain();
  auto* pane = d->itemList()->parentWidget();
  auto* combo = d->findChild<QWidget*>(QStringLiteral("258"));
  ASSERT_TRUE(pane && combo);
  const auto rows = [&] {
    long n = 0;
    d->itemList()->GetNrOfItems(&n);
    return n;
  };
  const long masks = d->GetMaskCount();
  EXPECT_EQ(pane->isVisible(), masks > 0);
  EXPECT_EQ(rows(), masks);
  ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  drain();
  EXPECT_TRUE(pane->isVisible());
  EXPECT_FALSE(combo->isVisible());
  EXPECT_EQ(rows(), masks + 2);
  ASSERT_NE(dynamic_cast<items::CMaskItem*>(row(d, 0)), nullptr);

  int menus = 0;
  QString menuName;
  d->menuHook = [&](QMenu& m) {
    ++menus;
    menuName = m.objectName();
    return 0;
  };
  ControlMessageEvent::send(d, items::mask_msg::RightClick, 1, 0);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(menuName, QStringLiteral("6096"));
  EXPECT_EQ(d->draggedMask(), 1);

  ASSERT_EQ(info->RemoveMask(static_cast<unsigned short>(masks + 1)), S_OK);
  drain();
  EXPECT_EQ(rows(), masks + 1);

  d->SetListMode(false);
  drain();
  EXPECT_TRUE(pane->isVisible());
  EXPECT_TRUE(combo->isVisible());
}

// The name dialog: a longer proposal is shown whole and cannot grow; OK takes an empty name;
// the close box cancels.
TEST(NameEntryDialog, LimitsReturnAndClose) {
  CNameEntryDlg dialog(nullptr);
  dialog.SetText(QStringLiteral("Twelve chars"));
  EXPECT_EQ(dialog.edit()->text(), QStringLiteral("Twelve chars"));
  dialog.edit()->setCursorPosition(12);
  dialog.edit()->insert(QStringLiteral("x"));
  EXPECT_EQ(dialog.edit()->text(), QStringLiteral("Twelve chars"));
  dialog.edit()->backspace();
  EXPECT_EQ(dialog.edit()->text().size(), 11);
  dialog.edit()->clear();
  dialog.ok();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(dialog.GetText().isEmpty());
  EXPECT_FALSE(dialog.cancelled());
  CNameEntryDlg closed(nullptr);
  closed.SetText(QStringLiteral("Dusk"));
  closed.show();
  closed.close();
  EXPECT_EQ(closed.result(), -1);
  EXPECT_TRUE(closed.cancelled());
  EXPECT_TRUE(closed.GetText().isEmpty());
}

}  // namespace
}  // namespace veyra::colorinfo::test
