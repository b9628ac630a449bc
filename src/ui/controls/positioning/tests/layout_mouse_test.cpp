// Editing with the mouse and the keys, offscreen: a move by the middle, a resize by a handle,
// Escape, the locked barrier, fetch mode, the disabled control, the row move and the menus.
#include <QMenu>
#include <QTest>

#include "layout_fixture.h"

namespace veyra::controls::positioning::test {
namespace layout_mouse_test {
namespace {

// Works at 2 px/mm, so each pixel distance in these tests is twice the distance in mm.
class Editing : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // A failed ASSERT leaves only the base SetUp, not this one; going on would use a null ctrl.
    if (HasFatalFailure()) return;
    host.show();
    ctrl->SetArea(300, 100, 2, 2);  // 600 x 200 px at zoom 1
    design = savedDesign("a.ziz");
  }
  void TearDown() override {
    // The runner is static and would outlive the test, while the tests' lambdas hold references to
    // their local variables.
    CZizPositionCtrl::menuRunnerForTests = nullptr;
    LayoutTest::TearDown();
  }
  // Flat mode: objects at (x, y) of w x h mm.
  void place(std::initializer_list<MmRect> boxes) {
    // Has to come first, since in a row the Y and height of the boxes would be ignored.
    ctrl->put_AlignInRow(0);
    // Answers the question asked when a design with screens for an endless device is added out of
    // the row.
    recorder.texts->answer = IDYES;
    for (const MmRect& b : boxes) {
      add(design);
      ctrl->SetGeometry(count() - 1, b.x, b.y, b.width, b.height, 0, 0);
    }
    // Drops the notices of adding, so a test sees only those of its own actions. The last object
    // placed stays selected.
    host.notices.clear();
    ctrl->picture();  // the tracker rectangle of the selection
  }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(ctrl, Qt::LeftButton, {}, from);
    // The stop halfway gives the control a real movement between the press and the end point.
    QTest::mouseMove(ctrl, (from + to) / 2);
    QTest::mouseMove(ctrl, to);
    QTest::mouseRelease(ctrl, Qt::LeftButton, {}, to);
  }
  QString design;
};

TEST_F(Editing, DraggingTheMiddleMovesTheObject) {
  place({{10, 20, 40, 30}});
  const QRect r = ctrl->objectRect(0);  // x 20..99, y 100..159
  // 30 px right is 15 mm and 10 px up is 5 mm. Y grows upwards, so the object goes from 10, 20 to
  // 25, 25.
  drag(r.center(), r.center() + QPoint(30, -10));
  const MmRect g = geometry(0);
  EXPECT_DOUBLE_EQ(g.x, 25);
  EXPECT_DOUBLE_EQ(g.y, 25);
  EXPECT_DOUBLE_EQ(g.width, 40);
  EXPECT_DOUBLE_EQ(g.height, 30);
  // The press reports a selection even though the object was already selected.
  EXPECT_EQ(host.numbers(), (std::vector<int>{LPN_SELCHANGED, LPN_GEOMETRYCHANGED}));
}

TEST_F(Editing, TheRightHandleSizesAndEscapeCancels) {
  place({{10, 20, 40, 30}});
  const QRect r = ctrl->objectRect(0);
  // Handle 5 is the one on the right edge; 20 px outwards adds 10 mm to the width of 40.
  const QPoint right = handleRect(r, 5).center();
  drag(right, right + QPoint(20, 0));
  EXPECT_DOUBLE_EQ(geometry(0).width, 50);
  host.notices.clear();
  const QRect r2 = ctrl->objectRect(0);
  QTest::mousePress(ctrl, Qt::LeftButton, {}, r2.center());
  QTest::mouseMove(ctrl, r2.center() + QPoint(40, 0));
  // Comes while the button is still down, so the release that follows must not commit the move.
  QTest::keyClick(ctrl, Qt::Key_Escape);
  QTest::mouseRelease(ctrl, Qt::LeftButton, {}, r2.center() + QPoint(40, 0));
  EXPECT_DOUBLE_EQ(geometry(0).x, 10);
  EXPECT_EQ(host.numbers(), std::vector<int>{LPN_SELCHANGED}) << "no geometry change after Escape";
}

TEST_F(Editing, AMoveStopsAtTheRightEdgeOfLockedObjects) {
  place({{0, 0, 50, 30}, {100, 0, 20, 20}});
  ctrl->LockObject(0);
  const QRect r = ctrl->objectRect(1);
  // 190 px is 95 mm, from 100 down to 5, which lies within the locked object's 0 to 50; the move
  // therefore ends at 50 with the width kept.
  drag(r.center(), r.center() - QPoint(190, 0));  // would start at 5 mm
  const MmRect g = geometry(1);
  EXPECT_DOUBLE_EQ(g.x, 50);
  EXPECT_DOUBLE_EQ(g.width, 20);
}

TEST_F(Editing, FetchModeAndADisabledControlOnlySelect) {
  place({{10, 20, 40, 30}, {100, 20, 40, 30}});
  ctrl->put_FetchMode(1);
  drag(ctrl->objectRect(0).center(), ctrl->objectRect(0).center() + QPoint(30, 0));
  EXPECT_DOUBLE_EQ(geometry(0).x, 10);
  short sel = -1;
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0);
  ctrl->put_FetchMode(0);
  ctrl->EnableWindow(0);
  host.notices.clear();
  int menus = 0;
  // Counts the menus that would open and returns 0, which chooses nothing.
  CZizPositionCtrl::menuRunnerForTests = [&](QMenu&, QPoint) { return ++menus, 0; };
  drag(ctrl->objectRect(1).center(), ctrl->objectRect(1).center() + QPoint(30, 0));
  QTest::mouseClick(ctrl, Qt::RightButton, {}, ctrl->objectRect(1).center());
  EXPECT_DOUBLE_EQ(geometry(1).x, 100);
  // The left press still selects on a disabled control; the drag and the right click add nothing.
  EXPECT_EQ(host.numbers(), std::vector<int>{LPN_SELCHANGED});
  EXPECT_EQ(menus, 0);
}

TEST_F(Editing, InARowTheHeightStaysAndAMoveProposesAnInsertion) {
  ctrl->put_AlignInRow(1);
  for (int i = 0; i < 3; ++i) {
    add(design);
    // The objects cover 10 to 60, 70 to 120 and 130 to 180 mm. The height of 0 is ignored in a
    // row.
    ctrl->SetGeometry(i, 10 + 60 * i, 0, 50, 0, 0, 0);
  }
  host.notices.clear();
  ctrl->put_CurSel(0);
  // Drawing sets the tracker rectangle for object 0, which put_CurSel has just selected.
  ctrl->picture();
  const QRect r = ctrl->objectRect(0);
  drag(handleRect(r, 4).center(), handleRect(r, 4).center() + QPoint(0, 30));
  EXPECT_DOUBLE_EQ(geometry(0).height, 100) << "the top handle does nothing in a row";
  host.notices.clear();
  // 150 px is 75 mm and takes the pointer from 35 to 110 mm, past object 1's middle at 95, so its
  // right edge at 120 is proposed.
  drag(r.center(), r.center() + QPoint(150, 0));  // over object 1's right half
  ASSERT_EQ(host.numbers(), (std::vector<int>{LPN_SELCHANGED, LPN_ROWMOVE}));
  EXPECT_EQ(host.notices[1].w, 0u);
  EXPECT_DOUBLE_EQ(host.lastRowMove.dbPosMM, 120) << "beside object 1's right edge";
  EXPECT_EQ(host.lastRowMove.boBeside, 1);
  EXPECT_DOUBLE_EQ(geometry(0).x, 10) << "the host moves it";
}

TEST_F(Editing, TheMenusFollowTheModeAndTheHostsCommands) {
  place({{10, 20, 40, 30}});
  QStringList entries;
  std::vector<bool> enabled;
  int choose = 0;
  // Takes the place of showing the menu: it records the entries without separators and returns
  // choose as the command picked, with 0 for none.
  CZizPositionCtrl::menuRunnerForTests = [&](QMenu& m, QPoint) {
    entries.clear();
    enabled.clear();
    for (QAction* a : m.actions())
      if (!a->isSeparator()) {
        entries << QString::number(a->data().toInt());
        enabled.push_back(a->isEnabled());
      }
    return choose;
  };
  ctrl->AddingFilesAllowed(0);
  QTest::mouseClick(ctrl, Qt::RightButton, {}, ctrl->objectRect(0).center());
  EXPECT_EQ(entries, QStringList({"5012", "5013", "5014", "5017", "5018", "32847", "5026", "5025"}));
  // With adding forbidden, only the first and the last entry can be used on this object.
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, false, false, false, true}));
  ctrl->AddingFilesAllowed(1);
  choose = kCmdHost2;
  host.notices.clear();
  QTest::mouseClick(ctrl, Qt::RightButton, {}, ctrl->objectRect(0).center());
  // A host command is passed on, not carried out: w holds the object's index and l the command's
  // number, 2. The right click on the selected object sends no selection notice.
  EXPECT_EQ(host.notices, (std::vector<Notice>{{LPN_MENUCOMMAND, 0, 2}}));
  // The empty area's menu only with an empty list.
  entries.clear();
  choose = 0;
  // 590, 190 is inside the 600 x 200 px area but clear of the object. The entries were emptied
  // just before, so a list left from the last menu cannot mislead the check.
  QTest::mouseClick(ctrl, Qt::RightButton, {}, QPoint(590, 190));
  EXPECT_TRUE(entries.isEmpty());
  ctrl->DeleteObject(0);
  QTest::mouseClick(ctrl, Qt::RightButton, {}, QPoint(590, 190));
  EXPECT_EQ(entries, QStringList({"5020", "32848"}));
}

}  // namespace
}  // namespace layout_mouse_test
}  // namespace veyra::controls::positioning::test
