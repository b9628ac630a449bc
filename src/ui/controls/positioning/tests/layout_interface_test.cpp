// The control's interface on real designs: adding and the row rule, geometry and its
// rounding, the members that change nothing, valid areas, removal and its notifications.
#include <QScrollBar>
#include <QTest>

#include "layout_fixture.h"

namespace veyra::controls::positioning::test {
namespace layout_interface_test {
namespace {

// Adding an object also selects it, and the two notices come in this order.
constexpr std::vector<int> kAdded() { return {LPN_OBJECTADDED, LPN_SELCHANGED}; }

TEST_F(LayoutTest, ADesignIsAddedInTheRowAtTheLeftMarginWithNoWidth) {
  ctrl->SetLeftOffset(20);
  ctrl->SetBottomOffset(5);
  ctrl->SetTopOffset(10);
  // Any value other than the default 0 would do; it shows that the host's answer travels back
  // through addDesign.
  host.addedAnswer = 7;
  const QString a = savedDesign("a.ziz");
  EXPECT_EQ(add(a), 7);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(host.numbers(), kAdded());
  EXPECT_EQ(host.notices[0].w, 0u);
  const MmRect g = geometry(0);
  EXPECT_DOUBLE_EQ(g.x, 20);
  EXPECT_DOUBLE_EQ(g.width, 0);
  EXPECT_DOUBLE_EQ(g.y, 5);
  // The row rule fills the height between the margins: from 5 mm up to 630, which is 625 mm.
  EXPECT_DOUBLE_EQ(g.height, 640 - 10 - 5);
  const QImage& t = ctrl->object(0)->thumbnail();
  EXPECT_EQ(t.width(), 1) << "no width yet: one column, nothing rendered";
  // The mask drops the alpha byte, so only the white of the colour channels is compared.
  EXPECT_EQ(t.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
  // Starts at -2 because -1 is a real answer, meaning no selection.
  short sel = -2;
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(app.uses(a), 1);
}

TEST_F(LayoutTest, GeometryIsRoundedAndTheRowRuleWins) {
  add(savedDesign("a.ziz"));
  ASSERT_EQ(ctrl->SetGeometry(0, 12.34567, 99, 100.0004, 1, 0, 0), S_OK);
  MmRect g = geometry(0);
  EXPECT_DOUBLE_EQ(g.x, 12.346);
  // 12.34567 + 100.0004 is 112.34607, so the right edge lands on a whole thousandth as the left
  // one does.
  EXPECT_DOUBLE_EQ(g.x + g.width, 112.346);
  EXPECT_DOUBLE_EQ(g.y, 0);
  EXPECT_DOUBLE_EQ(g.height, 640) << "in the row, start Y and height are ignored";
  const int repaints = ctrl->repaintCount();
  ctrl->SetGeometry(0, 12.346, 0, 100, 640, 0, 0);
  EXPECT_EQ(ctrl->repaintCount(), repaints) << "the stored values again change nothing";
  // Out of the row the start Y counts again, and is rounded half away from zero like X.
  ctrl->put_AlignInRow(0);
  ctrl->SetGeometry(0, 1, 1.2345, 10, 2, 0, 0);
  EXPECT_DOUBLE_EQ(geometry(0).y, 1.235);
  ctrl->SetGeometry(0, 1, -0.0025, 10, 2, 0, 0);
  EXPECT_DOUBLE_EQ(geometry(0).y, -0.003);
  ctrl->SetGeometry(5, 1, 1, 1, 1, 0, 0);  // outside the list: ignored
  EXPECT_EQ(count(), 1);
}

TEST_F(LayoutTest, MembersWithoutEffectAndOutOfRangeCallsSucceed) {
  long v = -1;
  ctrl->put_Overlapping(1);
  // The setter is accepted but has no effect: the value reads back as 0, not as the 1 just put.
  ctrl->get_Overlapping(&v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(ctrl->SetPattern(nullptr), S_OK);
  EXPECT_EQ(ctrl->DeleteAllSelections(), S_OK);
  // A marker that is never dereferenced. The list is empty here, so GetDetail(3) must succeed and
  // leave both outputs as they were.
  IUnknown* design = reinterpret_cast<IUnknown*>(0x1);
  short screen = 42;
  EXPECT_EQ(ctrl->GetDetail(3, &design, &screen), S_OK);
  EXPECT_EQ(design, reinterpret_cast<IUnknown*>(0x1));
  EXPECT_EQ(screen, 42);
  // Three objects, CurSel 7: stored, told, no frame.
  const QString a = savedDesign("a.ziz");
  for (int i = 0; i < 3; ++i) add(a);
  EXPECT_EQ(app.uses(a), 3) << "one open design for the three objects";
  host.notices.clear();
  ctrl->put_CurSel(7);
  short sel = 0;
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 7);
  EXPECT_EQ(host.notices, (std::vector<Notice>{{LPN_SELCHANGED, 7, 0}}));
  // Drawing brings the tracker rectangle up to date; index 7 has no object, so it must come out
  // empty.
  ctrl->picture();
  EXPECT_TRUE(ctrl->tracker().rect.isEmpty());
  const int before = ctrl->repaintCount();
  ctrl->SetUseAlignment(1, 0);
  ctrl->SetUseAlignment(1, 0);
  // The second call sets what is already set, so the pair costs one repaint.
  EXPECT_EQ(ctrl->repaintCount(), before + 1);
}

TEST_F(LayoutTest, AreasThatWouldDivideByZeroAreRefused) {
  ctrl->SetArea(800, 400, 5, 5);
  // NaN belongs in the list because a test such as "less than or equal to zero" is false for it.
  for (const double bad :
       {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ctrl->SetArea(bad, 10, 1, 1), E_INVALIDARG);
    EXPECT_EQ(ctrl->SetArea(10, 10, 1, bad), E_INVALIDARG);
    EXPECT_EQ(ctrl->SetRes(bad, 1), E_INVALIDARG);
  }
  // A refused call leaves the earlier area and resolution whole, including the arguments that were
  // valid.
  EXPECT_DOUBLE_EQ(ctrl->geometry().width, 800);
  EXPECT_DOUBLE_EQ(ctrl->geometry().resY, 5);
  add(savedDesign("a.ziz"));
  // The width of 0 is refused although the height of 10 is valid; one bad value rejects the pair.
  EXPECT_EQ(ctrl->SetRepeat(0, 0, 10, 0), E_INVALIDARG);
  EXPECT_EQ(ctrl->SetRepeat(0, 10, 10, 2), S_OK);
  EXPECT_DOUBLE_EQ(ctrl->object(0)->repeatWidth, 10);
}

TEST_F(LayoutTest, ValidAreasAndTheProgressLine) {
  ctrl->SetArea(100, 50, 10, 10);
  // Moves the usable left edge to 5 mm, so the first area takes 5 to 15 and the next can start at
  // exactly 15.
  ctrl->SetLeftOffset(5);
  long ok = -1;
  ctrl->AddValidAreaToCanvas(5, 0, 10, 50, &ok);
  EXPECT_EQ(ok, 1);
  ctrl->AddValidAreaToCanvas(15, 0, 10, 10, &ok);
  EXPECT_EQ(ok, 1) << "sharing an edge";
  ctrl->AddValidAreaToCanvas(4.9999, 0, 1, 1, &ok);
  EXPECT_EQ(ok, 0);
  // Refused areas are not stored, so index 1 is the area accepted at 15. A start at 14 would reach
  // into area 0, which ends at 15; 16 is clear of it.
  ctrl->ModifyValidAreaOfCanvas(1, 14, 0, 10, 10, &ok);
  EXPECT_EQ(ok, 0) << "would overlap area 0";
  ctrl->ModifyValidAreaOfCanvas(1, 16, 0, 10, 10, &ok);
  EXPECT_EQ(ok, 1);
  // There is no area 9; the call reports this through ok.
  ctrl->ModifyValidAreaOfCanvas(9, 16, 0, 10, 10, &ok);
  EXPECT_EQ(ok, 0);
  double pos = 0;
  // Negative positions are stored as given and not limited to the area.
  ctrl->SetProgressLinePos(-1.0);
  ctrl->GetProgressLinePos(&pos);
  EXPECT_EQ(pos, -1.0);
  ctrl->SetProgressLinePos(-2.0);
  ctrl->GetProgressLinePos(&pos);
  EXPECT_EQ(pos, -2.0);
}

TEST_F(LayoutTest, AFileNoFilterReadsIsRefused) {
  QFile other(dir.filePath("nothing.xyz"));
  // The empty file is really created, so the refusal comes from its extension and not from a
  // missing file.
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  EXPECT_THROW(add(other.fileName()), CVeyraException) << "no filter reads the kind: the caller shows 4169";
  EXPECT_EQ(count(), 0);
}

TEST_F(LayoutTest, RemovalFollowsItsTrigger) {
  const QString a = savedDesign("a.ziz");
  for (int i = 0; i < 3; ++i) add(a);
  ctrl->LockObject(1);
  host.notices.clear();
  ctrl->DeleteObject(1);
  EXPECT_EQ(count(), 3) << "a locked object stays";
  ctrl->DeleteObject(2);
  EXPECT_EQ(count(), 2);
  // Deleting the selected object clears the selection to -1 without a selection notice of its own;
  // the removal is the only one.
  EXPECT_EQ(host.notices, (std::vector<Notice>{{LPN_OBJECTREMOVED, 2, 0}}));
  short sel = 0;
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, -1);
  // Delete on the last selects the new last; on the only one leaves none.
  ctrl->UnlockAllObjects();
  ctrl->put_CurSel(1);
  QTest::keyClick(ctrl, Qt::Key_Delete);
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0);
  QTest::keyClick(ctrl, Qt::Key_Backspace);
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, -1);
  EXPECT_EQ(count(), 0);
  for (int i = 0; i < 3; ++i) add(a);
  host.notices.clear();
  ctrl->runMenuCommand(kCmdRemoveAll, 0);
  // Removal runs from the last to the first, so each index in the notices is still valid when it
  // is sent.
  EXPECT_EQ(host.notices,
            (std::vector<Notice>{{LPN_OBJECTREMOVED, 2, 0}, {LPN_OBJECTREMOVED, 1, 0}, {LPN_OBJECTREMOVED, 0, 0}}));
  EXPECT_EQ(app.uses(a), 0);
}

TEST_F(LayoutTest, ArrowsStepThroughTheObjectsInXOrder) {
  const QString a = savedDesign("a.ziz");
  ctrl->put_AlignInRow(0);
  recorder.texts->answer = IDYES;  // the test design's screens are for an endless device
  // The X order of the objects is therefore 1, 2, 0, unlike their order in the list, which lets
  // the test tell the two apart.
  for (const double x : {100.0, 10.0, 50.0}) {
    add(a);
    ctrl->SetGeometry(count() - 1, x, 0, 5, 5, 0, 0);
  }
  ASSERT_EQ(count(), 3);
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("question")), (std::vector<int>{61, 61, 61}));
  ctrl->put_CurSel(1);
  QTest::keyClick(ctrl, Qt::Key_Left);
  short sel = -1;
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0) << "from the first in X order to the last";
  // Right from object 0, the rightmost, wraps round to object 1, the leftmost.
  QTest::keyClick(ctrl, Qt::Key_Right);
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 1);
  ctrl->put_CurSel(-1);
  QTest::keyClick(ctrl, Qt::Key_Left);
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0) << "without a selection: the last in X order";
  ctrl->put_CurSel(-1);
  // Not the mirror image of Left: index 0 is taken although object 1 is the leftmost.
  QTest::keyClick(ctrl, Qt::Key_Right);
  ctrl->get_CurSel(&sel);
  EXPECT_EQ(sel, 0) << "without a selection: index 0";
}

TEST_F(LayoutTest, ZoomKeepsToItsLimitsAndTheBarsFollow) {
  ctrl->SetArea(100, 50, 10, 10);  // 1000 x 500 px at zoom 1 in a 600 x 300 window
  // Both ratios are 0.6, so at the minimum the area fills the window exactly, and the upper limit
  // is 4.8.
  const double m = std::min(600 / 1000.0, 300 / 500.0);
  ctrl->put_Zoom(20 * m);
  double z = 0;
  ctrl->get_Zoom(&z);
  EXPECT_DOUBLE_EQ(z, 8 * m);
  EXPECT_FALSE(ctrl->horizontalBar()->isHidden());
  ctrl->put_Zoom(0);
  ctrl->get_Zoom(&z);
  EXPECT_DOUBLE_EQ(z, m);
  EXPECT_TRUE(ctrl->horizontalBar()->isHidden());
  EXPECT_TRUE(ctrl->verticalBar()->isHidden());
  // With the whole area in view there is nothing to scroll, so the offsets must be back at 0.
  EXPECT_EQ(ctrl->geometry().hpos, 0);
  EXPECT_EQ(ctrl->geometry().vpos, 0);
}

}  // namespace
}  // namespace layout_interface_test
}  // namespace veyra::controls::positioning::test
