// The item menus' commands through the real host on a real design: the questions they ask,
// the job bytes they record, the design after the run and after undo; the page as the trash's
// source.
#include <gtest/gtest.h>
#include <QCursor>
#include <QMenu>

#include "color_info_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/picture_item.h"
#include "ui/items/rows/screen_item.h"

namespace veyra::colorinfo::test {
namespace {

class ItemCommands : public ColorInfoWindow {
 protected:
  void TearDown() override {
    CPackageDialog::menuHook() = nullptr;
    ColorInfoWindow::TearDown();
  }
  CPackageDialog* pageOf() {
    d = show();
    if (!d) return nullptr;
    d->SetListMode(true);
    drain();
    CPackageDialog* page = d->packageDialog(0);
    if (page) QCursor::setPos(page->GetListControl()->mapToGlobal(QPoint(5, 5)));
    ComPtr<IScreenInfo> s;
    design->GetScreenInfo(s.ReleaseAndGetAddressOf());
    screens = s;
    return page;
  }
  // The screens package 0 shows, in list order (background first).
  std::vector<unsigned short> shown() { return reads::screenSequence(reads::colorInfoOf(design.Get()).Get(), 0); }
  // A right click on the screen's row, answered with the command.
  // The window may make its pages anew after a run: the page is always taken fresh.
  void pick(CPackageDialog*, short screen, int command) {
    CPackageDialog* page = d->packageDialog(0);
    CPackageDialog::menuHook() = [command](QMenu&) { return command; };
    controls::ControlMessageEvent::send(
        page, screen < 0 ? items::picture_msg::RightPress : items::screen_msg::RightButton, 0, screen < 0 ? 0 : screen);
    CPackageDialog::menuHook() = nullptr;
  }
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  QByteArray recordedAfterRun(unsigned int before) {
    waitForRun(before);
    if (doneCount() <= before) {
      ADD_FAILURE() << "the run failed: "
                    << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
      for (const auto& m : texts->texts->messages) ADD_FAILURE() << m.kind.toStdString() << " " << m.number;
    }
    return archiveBytes(colorInfo->recorder().archive());
  }
  // A run that leaves nothing to undo holds the design until its end. Another job's end may
  // reach the view first, so an end alone does not say the design is free for the next run.
  void awaitUnrecordedRun(std::size_t endedBefore) {
    waitFor([&] {
      char locked = 1;
      cmds->IsLockedByCmd(&locked);
      return !locked && view->endedJobs().size() > endedBefore;
    });
    drain();
  }
  // Undo may rebuild the pages: the page is taken anew after it.
  CPackageDialog* undoLast() {
    unsigned int id = 0;
    EXPECT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
    EXPECT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0), S_OK);
    drain();
    return d->packageDialog(0);
  }
  short modelOf(unsigned short screen) {
    short m = 0;
    screens->GetImageModelPosition(screen, 0, &m);
    return m;
  }
  unsigned short screenCount() { return reads::screenCount(reads::colorInfoOf(design.Get()).Get(), 0); }
  std::vector<int> asked(const char* kind) { return texts->texts->numbers(QString::fromLatin1(kind)); }
  // Only the selected screen.
  void selectOnly(CPackageDialog*, short screen) {
    CPackageDialog* page = d->packageDialog(0);
    page->DeselectPicture();
    page->ClearScreenSelection();
    page->SelectScreen(screen);
  }
  void expectNoErrors() {
    for (const auto& m : texts->texts->messages)
      EXPECT_NE(m.kind, QStringLiteral("error")) << m.number << " " << m.text.toStdString();
  }

  CColorInfoDialog* d = nullptr;
  ComPtr<IScreenInfo> screens;
};

// Remove asks confirmation 5: cancelled nothing is recorded; confirmed, job 3 removes the
// screen and undo brings the design back as it was.
TEST_F(ItemCommands, RemovingAScreenAsksAndUndoBringsItBack) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page);
  const unsigned short s = shown().back();
  selectOnly(page, static_cast<short>(s));
  const DesignSnapshot earlier = records();
  const unsigned int before = doneCount();
  const unsigned short count = screenCount();
  texts->texts->answer = 2;
  pick(page, static_cast<short>(s), 32796);
  drain();
  EXPECT_EQ(asked("confirmation"), std::vector<int>{5});
  EXPECT_EQ(doneCount(), before);
  texts->texts->answer = 1;
  pick(page, static_cast<short>(s), 32796);
  const QByteArray expected = Bytes().i32(3).u16(0).u16(s).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(screenCount(), count - 1);
  undoLast();
  EXPECT_EQ(screenCount(), count);
  EXPECT_EQ(veyra::test::snapshotDifferences(earlier, records()), QStringList());
}

// Several selected screens: confirmation 18 and job 4 with the selection; remove all asks
// question 260 (No keeps everything) and with a picture keeps none of the screens (job 5, -1).
TEST_F(ItemCommands, RemovingSeveralAndAllScreens) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page);
  const std::vector<unsigned short> list = shown();
  ASSERT_GE(list.size(), 3u);
  const auto a = static_cast<short>(list[1]), b = static_cast<short>(list[2]);
  selectOnly(page, a);
  page->SelectScreen(b);
  ASSERT_EQ(page->selectedScreens().size(), 2u);
  unsigned int before = doneCount();
  texts->texts->answer = 1;
  pick(page, b, 32796);
  EXPECT_EQ(asked("confirmation"), std::vector<int>{18});
  QByteArray expected = Bytes().i32(4).u16(0).i32(2).i32(a).i32(b).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(asked("error"), std::vector<int>{}) << "the page's refresh after the removal";
  page = undoLast();
  ASSERT_TRUE(page);
  texts->texts->messages.clear();
  ASSERT_TRUE(page->ShowsPictureItem());
  selectOnly(page, a);
  before = doneCount();
  texts->texts->answer = 7;
  pick(page, a, 32797);
  drain();
  EXPECT_EQ(asked("question"), std::vector<int>{260});
  texts->texts->messages.clear();
  EXPECT_EQ(doneCount(), before);
  texts->texts->answer = 6;
  pick(page, a, 32797);
  expected = Bytes().i32(5).u16(0).i16(-1).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(asked("error"), std::vector<int>{}) << "the page's refresh with no screen left";
}

// Each command's job: compression (20, or 21 over the package), quick mask (45), CMYK
// separation (54), duplicate (33), shade conversion (35); the run changes the design.
TEST_F(ItemCommands, EachScreenCommandRecordsItsJob) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page);
  const short s = 1;
  const auto us = static_cast<unsigned short>(s);
  selectOnly(page, s);
  char compressed = 0;
  design->IsModelCompressed(0, ModelType_Screen, us, &compressed);
  unsigned short shades = 0;
  screens->GetNrOfShades(us, &shades);
  std::vector<int> all;
  for (unsigned short k : shown())
    if (k != 0 && page->IsScreenShown(k) && modelOf(k) >= 0) all.push_back(k);
  Bytes every = Bytes().i32(21).u16(0).u8(compressed ? 0 : 1).i32(int(all.size()));
  for (int k : all) every.i32(k).i32(modelOf(static_cast<unsigned short>(k)));
  struct Case {
    int command;
    QByteArray head;
  };
  const std::vector<Case> cases = {
      {32778, every.bytes()},
      {32777, Bytes().i32(20).u16(0).u16(us).u8(compressed ? 0 : 1).u16(unsigned(modelOf(us))).bytes()},
      {32795, Bytes().i32(33).u16(0).u16(us).i16(-1).bytes()},
      {32800, Bytes().i32(35).u16(0).u16(us).u16(shades).bytes()},
      // Last: the CMYK separation's and the quick mask's runs leave nothing to undo.
      {32787, Bytes().i32(54).u16(us).i32(1).bytes()},
      {32784, Bytes().i32(45).u64(21).u16(0).u16(us).i32(0).u8(1).bytes()},
      {32781, Bytes().i32(45).u64(21).u16(0).u16(us).i32(2).u8(0).bytes()},
  };
  for (const Case& c : cases) {
    selectOnly(page, s);
    const unsigned int before = doneCount();
    const std::size_t ended = view->endedJobs().size();
    if (c.command == 32795 || c.command == 32800) {
      // Grayed in the menu: the command itself, the menu shown first for its screen.
      pick(page, s, 0);
      d->packageDialog(0)->OnItemCommand(c.command);
    } else {
      pick(page, s, c.command);
    }
    if (c.command >= 32781 && c.command <= 32787) {
      EXPECT_EQ(archiveBytes(colorInfo->recorder().archive()).left(c.head.size()), c.head) << c.command;
      awaitUnrecordedRun(ended);
      continue;
    }
    EXPECT_EQ(recordedAfterRun(before).left(c.head.size()), c.head) << c.command;
    EXPECT_EQ(doneCount(), before + 1) << c.command;
    page = undoLast();
    ASSERT_TRUE(page);
    selectOnly(page, s);
  }
  expectNoErrors();
}

// Show protect on writes an all-ones area for every selected screen, then the flag; off keeps
// the area.
TEST_F(ItemCommands, ShowProtectGoesStraightToTheDesign) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page);
  const auto s = static_cast<unsigned short>(shown().back());
  selectOnly(page, static_cast<short>(s));
  char none[64] = {};
  unsigned short shades = 0;
  screens->GetNrOfShades(s, &shades);
  ASSERT_GT(shades, 2);
  screens->SetProtect(s, 0, shades - 1, none);
  screens->SetShowProtect(s, 0);
  const unsigned int before = doneCount();
  for (const char expected : {1, 0}) {
    pick(page, static_cast<short>(s), 32775);
    char on = 0;
    screens->GetShowProtect(s, &on);
    EXPECT_EQ(on, expected);
    int size = 0;
    char* area = nullptr;
    screens->GetProtect(s, 0, &size, &area);
    EXPECT_EQ(std::vector<char>(area, area + size), std::vector<char>(std::size_t(shades - 1), 1));
    CoTaskMemFree(area);
  }
  EXPECT_EQ(doneCount(), before) << "display state, no job";
}

// The picture's compression (22) and render (40) with its position; its removal asks
// confirmation 4 and records job 15.
TEST_F(ItemCommands, ThePictureCommands) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page && page->ShowsPictureItem());
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  short p = 0;
  c->GetPicturePosition(&p);
  char compressed = 0;
  design->IsModelCompressed(0, ModelType_Picture, 0, &compressed);
  unsigned int before = doneCount();
  pick(page, -1, 32812);
  QByteArray expected = Bytes().i32(22).u16(0).u8(compressed ? 0 : 1).u16(unsigned(p)).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  page = undoLast();
  before = doneCount();
  pick(page, -1, 32813);
  expected = Bytes().i32(40).u16(0).u16(unsigned(p)).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  page = undoLast();
  before = doneCount();
  const unsigned short pictures = reads::pictureCount(design.Get(), 0);
  texts->texts->answer = 1;
  pick(page, -1, 32810);
  EXPECT_EQ(asked("confirmation"), std::vector<int>{4});
  expected = Bytes().i32(15).u16(0).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
  EXPECT_EQ(reads::pictureCount(design.Get(), 0), pictures - 1);
}

// The trash's questions: the background screen may not go, the picture and an ordinary screen
// may; a delete asks first and removes the current item.
TEST_F(ItemCommands, ThePageAsTheTrashSource) {
  CPackageDialog* page = pageOf();
  ASSERT_TRUE(page);
  char background = 0;
  screens->IsBackground(0, &background);
  ASSERT_TRUE(background);
  page->SelectScreen(0);
  EXPECT_FALSE(page->CanDeleteDraggedItems()) << "the background screen";
  page->SelectPicture();
  EXPECT_TRUE(page->CanDeleteDraggedItems()) << "the picture";
  const auto s = static_cast<short>(shown().back());
  page->DeselectPicture();
  page->ClearScreenSelection();
  page->SelectScreen(s);
  EXPECT_TRUE(page->CanDeleteDraggedItems());
  const unsigned int before = doneCount();
  texts->texts->answer = 2;
  page->DeleteDraggedItems();
  drain();
  EXPECT_EQ(doneCount(), before);
  texts->texts->answer = 1;
  page->DeleteDraggedItems();
  EXPECT_EQ(asked("confirmation"), (std::vector<int>{5, 5}));
  const QByteArray expected = Bytes().i32(3).u16(0).u16(unsigned(s)).bytes();
  EXPECT_EQ(recordedAfterRun(before).left(expected.size()), expected);
}

}  // namespace
}  // namespace veyra::colorinfo::test
