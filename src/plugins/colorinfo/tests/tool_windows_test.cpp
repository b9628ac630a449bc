// The invert window and the mark colour panel of a package page through the real host on a
// real design: the tables, the preview in the view's pipeline, Apply's job run and undone, the
// panel's reports into the design's mark colour, its leaving and its place.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCursor>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include "fake_color_info_command.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/single_color.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tool_invert_dlg.h"
#include "plugins/colorinfo/dialogs/tool_mark_panel.h"
#include "previewing_window_fixture.h"
#include "testsupport/model_pixels.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/items/rows/screen_item.h"

namespace veyra::colorinfo::test {
namespace {

TEST(InvertTable, KeepsOrFillsTheEmptyValueAndSwapsTwoShades) {
  struct Case {
    const char* name;
    bool two, keep;
    unsigned short fill;
    std::vector<std::pair<int, int>> entries;
  };
  const Case cases[] = {
      {"keep empty", false, true, 255, {{0, 0}, {1, 255}, {128, 128}, {255, 1}}},
      {"default fill", false, false, 255, {{0, 255}, {1, 255}, {255, 1}}},
      {"a fill of its own", false, false, 90, {{0, 90}, {2, 254}}},
      {"two shades", true, true, 90, {{0, 255}, {1, 0}, {128, 0}, {255, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned short> t = CInvertDlg::ValueTable(c.two, c.keep, c.fill);
    ASSERT_EQ(t.size(), 256u) << c.name;
    for (auto [v, want] : c.entries) EXPECT_EQ(t[std::size_t(v)], want) << c.name << " entry " << v;
  }
}

using veyra::test::modelOfScreen;
using veyra::test::modelPixels;

class ToolWindows : public PreviewingWindow {
 protected:
  CPackageDialog* page(bool engraving) {
    CColorInfoDialog* d = show();
    if (!d) return nullptr;
    d->SetListMode(engraving);
    drain();
    return d->packageDialog(0);
  }
};

TEST_F(ToolWindows, ThePreviewFollowsTheChoiceAndApplyRunsTheJobWhichUndoTakesBack) {
  CPackageDialog* p = page(true);
  ASSERT_TRUE(p);
  p->SelectScreen(1);
  // The screen's right button makes it the screen the menu's commands act on (the menu left
  // without a pick).
  CPackageDialog::menuHook() = [](QMenu&) { return 0; };
  controls::ControlMessageEvent::send(p, items::screen_msg::RightButton, 0, 1);
  CPackageDialog::menuHook() = nullptr;
  p->ShowInvertDialog();
  drain();
  CInvertDlg* dlg = p->invertDialog();
  ASSERT_TRUE(dlg);
  // Cancel closes the window; the page makes it anew.
  dlg->OnCancel();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p->invertDialog(), nullptr);
  p->ShowInvertDialog();
  dlg = p->invertDialog();
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->screen(), 1);
  EXPECT_TRUE(dlg->keepEmptyButton()->isChecked());
  EXPECT_FALSE(dlg->colourField()->isVisibleTo(dlg));
  std::vector<unsigned short> identity(256);
  for (int v = 0; v < 256; ++v) identity[std::size_t(v)] = static_cast<unsigned short>(v);
  EXPECT_EQ(previewed(), identity);

  const int updates = view->fullUpdates();
  dlg->previewBox()->click();
  EXPECT_EQ(previewed(), CInvertDlg::ValueTable(false, true, 255));
  EXPECT_GT(view->fullUpdates(), updates);
  EXPECT_EQ(previewed(2), identity) << "another screen is left alone";
  dlg->fillButton()->click();
  EXPECT_TRUE(dlg->colourField()->isVisibleTo(dlg));
  EXPECT_EQ(previewed(), CInvertDlg::ValueTable(false, false, 255));

  const ComPtr<IImageModel> model = modelOfScreen(design.Get(), 1);
  ASSERT_TRUE(model);
  const std::vector<int> before = modelPixels(model.Get(), 48, 32);
  std::vector<int> expected = before;
  for (int& v : expected) v = v == 0 ? 255 : 256 - v;
  // A screen of 12-bit values: preview and Apply off, with the reason; back on screen 1.
  dlg->SetScreen(2);
  EXPECT_FALSE(dlg->previewBox()->isEnabled());
  EXPECT_FALSE(dlg->previewBox()->isChecked());
  EXPECT_FALSE(dlg->previewBox()->toolTip().isEmpty());
  dlg->SetScreen(1);
  EXPECT_TRUE(dlg->previewBox()->isEnabled());
  dlg->previewBox()->click();
  EXPECT_EQ(previewed(), CInvertDlg::ValueTable(false, false, 255));

  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  dlg->OnApply();
  EXPECT_FALSE(dlg->previewBox()->isChecked());
  EXPECT_FALSE(dlg->previewShown());
  EXPECT_EQ(previewed(), identity) << "Apply removes the preview first";
  // Job 48: package, screen, model, count, then the 256 entries of two bytes.
  const QByteArray job = archiveBytes(colorInfo->recorder().archive());
  EXPECT_NE(job.indexOf(QByteArray::fromRawData("\xff\x00\xff\x00\xfe\x00", 6)), -1) << "entries 0 to 2 as recorded";
  waitForRun(done);
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), expected);
  EXPECT_TRUE(dlg->isVisible()) << "the window stays open";
  unsigned int id = 0;
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  undo(id);
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), before);
}

// The view's middle button picks the current screen's value under the pointer for the page (the
// preprocessor without a table keeps it); Ctrl held picks nothing; the release clears it. The
// sink goes with the window.
TEST_F(ToolWindows, TheMiddleButtonPicksTheCurrentScreensValue) {
  CPackageDialog* p = page(true);
  ASSERT_TRUE(p);
  ASSERT_TRUE(view->eventSink);
  EXPECT_EQ(view->eventMessages, (std::vector<unsigned int>{519, 520}));
  p->SelectScreen(1);
  ASSERT_EQ(p->GetSelectedScreenNr(), 1);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  short model = -1;
  ASSERT_EQ(screens->GetImageModelPosition(1, 0, &model), S_OK);
  ComPtr<IImageModelContainer> container;
  ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(container->FillModel(static_cast<unsigned short>(model), 200, 0), S_OK);
  _EventMSG e;
  e.uiMessage = 519;
  e.inXFP = 3;
  e.inYFP = 2;
  e.uiKeyCode = 0x8;
  view->eventSink->OnEvent(e);
  EXPECT_TRUE(p->pickedValues().empty());
  e.uiKeyCode = 0;
  view->eventSink->OnEvent(e);
  EXPECT_EQ(p->pickedValues(), (std::vector<unsigned short>{200}));
  e.uiMessage = 520;
  view->eventSink->OnEvent(e);
  EXPECT_TRUE(p->pickedValues().empty());
  ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
  EXPECT_FALSE(view->eventSink);
}

TEST_F(ToolWindows, TheMarkPanelReportsItsSliderAndColourAndLeavesUnlessPinned) {
  CPackageDialog* p = page(false);
  ASSERT_TRUE(p);
  p->SelectScreen(1);
  design->SetMarkColor(0xFF102030u);
  p->OpenMarkPanel();
  drain();
  CMDialog* panel = p->markPanel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->isVisible());
  auto* slider = static_cast<controls::slider::CGlideryCtrl*>(panel->sliderControl());
  slider->valueChanged().fire(128);
  unsigned int mark = 0;
  design->GetMarkColor(&mark);
  EXPECT_EQ(mark, 0x80102030u) << "the opacity changed, the colour kept";
  auto* field = static_cast<controls::huemark::CSingleColorCtrl*>(panel->colourField());
  unsigned short opacity = 0;
  field->get_Opacity(&opacity);
  EXPECT_EQ(opacity, 128);
  field->colorChanged().fire(0x00C0B0A0ul);  // a colour reference: red A0, green B0, blue C0
  design->GetMarkColor(&mark);
  EXPECT_EQ(mark, 0x80A0B0C0u) << "the colour changed, the opacity kept";

  // The area that keeps it open: 2 pixels to the sides and below, 25 above.
  const QRect r(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  EXPECT_TRUE(panel->keepsOpenAt(r.topLeft() + QPoint(-2, -25)));
  EXPECT_TRUE(panel->keepsOpenAt(r.bottomRight() + QPoint(2, 2)));
  EXPECT_FALSE(panel->keepsOpenAt(r.topLeft() + QPoint(10, -26)));
  EXPECT_FALSE(panel->keepsOpenAt(r.bottomRight() + QPoint(3, 0)));
  // Moves to one place start one check.
  const QPoint inside = r.center();
  for (int i = 0; i < 3; ++i) {
    QMouseEvent move(QEvent::MouseMove, panel->mapFromGlobal(QPointF(inside)), QPointF(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
  }
  EXPECT_EQ(panel->leaveChecksStarted(), 1);
  // Pinned it stays when the pointer leaves; unpinned it goes.
  panel->Show(true);
  QCursor::setPos(r.topLeft() + QPoint(10, -40));
  QTest::qWait(250);
  EXPECT_TRUE(panel->isVisible());
  panel->Show(false);
  QCursor::setPos(inside);
  {
    QMouseEvent move(QEvent::MouseMove, panel->mapFromGlobal(QPointF(inside + QPoint(1, 1))),
                     QPointF(inside + QPoint(1, 1)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
  }
  QCursor::setPos(r.topLeft() + QPoint(10, -40));
  QTest::qWait(250);
  EXPECT_FALSE(panel->isVisible());

  // Reopened, it stands where it was moved to.
  p->OpenMarkPanel();
  drain();
  panel->move(QPoint(300, 200));
  drain();
  const QPoint moved = panel->pos();
  panel->hide();
  p->OpenMarkPanel();
  drain();
  EXPECT_EQ(panel->pos(), moved);
}

}  // namespace
}  // namespace veyra::colorinfo::test
