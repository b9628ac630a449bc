// The package page's protect-and-mark window and enlarged screen through the real host on a
// real design: the buttons' effect on every screen's protect and mark display, the opacity and
// colour reports, leaving and the pin; the enlarged screen taken from its row, its protect
// edits written into the design, and the changes to every screen reaching it.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "color_info_window_fixture.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/enlarged_screen_window.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/package_tool_windows.h"
#include "plugins/colorinfo/dialogs/protect_mark_window.h"
#include "plugins/colorinfo/dialogs/tone_curve_window.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::colorinfo::test {
namespace {

class HoverWindows : public ColorInfoWindow {
 protected:
  CPackageDialog* page() {
    CColorInfoDialog* d = show();
    if (!d) return nullptr;
    d->SetListMode(true);
    drain();
    return d->packageDialog(0);
  }
  ComPtr<IScreenInfo> screens() {
    ComPtr<IScreenInfo> s;
    design->GetScreenInfo(s.ReleaseAndGetAddressOf());
    return s;
  }
  bool showProtect(unsigned short s) {
    char on = 0;
    screens()->GetShowProtect(s, &on);
    return on != 0;
  }
  bool showMark(unsigned short s) {
    char on = 0;
    screens()->GetShowMark(s, &on);
    return on != 0;
  }
  std::vector<char> protectArea(unsigned short s) {
    int n = 0;
    char* area = nullptr;
    screens()->GetProtect(s, 0, &n, &area);
    std::vector<char> out(area, area + (area ? n : 0));
    CoTaskMemFree(area);
    return out;
  }
  unsigned short shades(unsigned short s) {
    unsigned short n = 0;
    screens()->GetNrOfShades(s, &n);
    return n;
  }
  static void leaveAndWait(QWidget* w) {
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    QCursor::setPos(r.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(r.center() - r.topLeft() + QPoint(1, 1)),
                     QPointF(r.center() + QPoint(1, 1)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QCursor::setPos(r.topLeft() + QPoint(10, -40));
    QTest::qWait(250);
  }
};

TEST_F(HoverWindows, ProtectAndMarkButtonsSwitchEveryScreenAndReportTheMarkColour) {
  CPackageDialog* p = page();
  ASSERT_TRUE(p);
  p->SelectScreen(1);
  design->SetMarkColor(0x40102030u);
  p->OpenPMDialog();  // the button under the package tabs
  drain();
  CPMDialog* w = ProtectAndMarkWindow(*p);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->screen(), 1);
  EXPECT_TRUE(w->button(CPMDialog::kInvertProtect)->isEnabled());

  const unsigned short all[] = {1, 2};
  for (unsigned short s : all) ASSERT_FALSE(showProtect(s)) << s;
  w->button(CPMDialog::kInvertProtect)->click();
  for (unsigned short s : all) {
    EXPECT_TRUE(showProtect(s)) << s;
    EXPECT_EQ(protectArea(s), std::vector<char>(shades(s) - 1u, 1)) << "protected in full, screen " << s;
  }
  EXPECT_FALSE(showProtect(3)) << "a virtual screen keeps its protect display";
  w->button(CPMDialog::kProtectOff)->click();
  for (unsigned short s : all) EXPECT_FALSE(showProtect(s)) << s;
  w->button(CPMDialog::kInvertMark)->click();
  for (unsigned short s : {1, 2, 3}) EXPECT_TRUE(showMark(s)) << s;
  w->button(CPMDialog::kMarkOff)->click();
  for (unsigned short s : {1, 2, 3}) EXPECT_FALSE(showMark(s)) << s;

  // The slider's every value is the mark colour's opacity; the colour keeps it.
  auto* slider = static_cast<controls::slider::CGlideryCtrl*>(w->slider());
  unsigned int mark = 0;
  for (int v : {0, 1, 128, 255}) {
    slider->valueChanged().fire(v);
    design->GetMarkColor(&mark);
    EXPECT_EQ(mark, (unsigned(v) << 24) | 0x102030u) << v;
  }
  static_cast<controls::huemark::CSingleColorCtrl*>(w->colourField())->colorChanged().fire(0x00C0B0A0ul);
  design->GetMarkColor(&mark);
  EXPECT_EQ(mark, 0xFFA0B0C0u);

  // A virtual screen leaves the protect buttons off.
  p->SelectScreen(3);
  drain();
  EXPECT_EQ(w->screen(), 3);
  EXPECT_FALSE(w->button(CPMDialog::kInvertProtect)->isEnabled());
  EXPECT_FALSE(w->button(CPMDialog::kProtectOff)->isEnabled());
  EXPECT_TRUE(w->button(CPMDialog::kInvertMark)->isEnabled());

  // Pinned it stays when the pointer leaves; unpinned it goes.
  w->Show(true);
  leaveAndWait(w);
  EXPECT_TRUE(w->isVisible());
  w->Show(false);
  leaveAndWait(w);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(ShowProtectAndMarkWindow(*p, true), S_OK);
  EXPECT_EQ(ProtectAndMarkWindow(*p), w) << "one window for the page's life";
}

TEST_F(HoverWindows, TheEnlargedScreenShowsItsRowAndWritesItsProtectEdits) {
  CPackageDialog* p = page();
  ASSERT_TRUE(p);
  // Nothing for the picture or the background screen.
  p->SelectPicture();
  p->OpenSpecialDialog();
  EXPECT_EQ(EnlargedScreenWindow(*p), nullptr);
  p->SelectScreen(0);
  EXPECT_EQ(ShowEnlargedScreenWindow(*p), S_FALSE);
  EXPECT_EQ(EnlargedScreenWindow(*p), nullptr);

  p->SelectScreen(2);
  p->OpenSpecialDialog();
  drain();
  CSpecialDialog* w = EnlargedScreenWindow(*p);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->GetScreen(), 2);
  controls::tintwell::CTintwellCtl* display = w->display();
  long special = 0;
  display->get_Special(&special);
  EXPECT_EQ(special, 1);
  short nr = -1;
  display->get_ScreenNr(&nr);
  EXPECT_EQ(nr, 2);
  const ComPtr<IScrollContainerItem> row = p->rowOfScreen(2);
  ComPtr<ITintwellCtl> rowDisplay;
  ASSERT_EQ(queryInterface(row.Get(), rowDisplay.ReleaseAndGetAddressOf()), S_OK);
  unsigned short rowShades = 0, shown = 0;
  rowDisplay->get_NrOfShades(&rowShades);
  display->get_NrOfShades(&shown);
  EXPECT_EQ(shown, rowShades);
  QString rowName, name;
  rowDisplay->get_ScreenName(&rowName);
  display->get_ScreenName(&name);
  EXPECT_EQ(name, rowName);

  // An area of the user's: shade 2 protected, written with the show flag.
  std::vector<char> area(shown, 0);
  ASSERT_GT(area.size(), 3u);
  area[2] = 1;
  display->SetProtectArea(area.data());
  display->SetProtect(1, 0);
  display->protectChanged().fire(1, 2);
  drain();
  EXPECT_TRUE(showProtect(2));
  std::vector<char> stored = protectArea(2);
  ASSERT_EQ(stored.size(), shades(2) - 1u);
  EXPECT_EQ(stored[2], 1);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 1), 1);
  // Switched off, only the show flag changes; the area stays.
  display->SetProtect(0, 0);
  display->protectChanged().fire(0, 2);
  EXPECT_FALSE(showProtect(2));
  EXPECT_EQ(protectArea(2), stored);

  // Every screen's protect switched off from the protect-and-mark window reaches it whole.
  display->SetProtect(1, 0);
  p->HideProtectionOfAllScreens();
  char on = 1, all = 0;
  display->GetProtect(&on, &all);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(all, 1);

  // It follows the current screen.
  p->SelectScreen(1);
  drain();
  EXPECT_EQ(w->GetScreen(), 1);
  display->get_ScreenNr(&nr);
  EXPECT_EQ(nr, 1);
  // Leaving it closes it unless pinned.
  w->Show(false);
  display->mouseLeave().fire(1);
  QCursor::setPos(QPoint(0, 0));
  display->mouseLeave().fire(1);
  drain();
  EXPECT_FALSE(w->isVisible());
}

// The view mode switch hands the open mark window's place to the other mode's window (the
// protect-and-mark window for the screens, the mark colour panel for the colours) and closes
// the tone curve.
TEST_F(HoverWindows, TheViewModeSwitchOpensTheOtherModesMarkWindowInItsPlace) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  d->SetListMode(false);
  drain();
  CPackageDialog* p = d->packageDialog(0);
  ASSERT_TRUE(p);
  p->SelectScreen(1);
  p->OpenMarkPanel();
  drain();
  ASSERT_TRUE(p->markPanel());
  QWidget* mark = MarkPanelWindow(*p->markPanel());
  ASSERT_TRUE(mark->isVisible());
  const QPoint there(300, 200);
  mark->move(there);
  ASSERT_EQ(ShowToneCurveWindow(*p, 1), S_OK);
  drain();

  d->SetListMode(true);
  drain();
  EXPECT_FALSE(mark->isVisible());
  CPMDialog* pm = ProtectAndMarkWindow(*p);
  ASSERT_TRUE(pm) << "the protect-and-mark window opens";
  EXPECT_TRUE(pm->isVisible());
  EXPECT_EQ(pm->frameGeometry().topLeft(), there);
  EXPECT_EQ(pm->screen(), 1);
  EXPECT_FALSE(ToneCurveWindow(*p)->isVisible());

  pm->move(there + QPoint(11, 7));
  d->SetListMode(false);
  drain();
  EXPECT_FALSE(pm->isVisible());
  ASSERT_TRUE(p->markPanel());
  EXPECT_TRUE(MarkPanelWindow(*p->markPanel())->isVisible());
  EXPECT_EQ(MarkPanelWindow(*p->markPanel())->frameGeometry().topLeft(), there + QPoint(11, 7));

  // A mode whose mark window is closed opens none.
  MarkPanelWindow(*p->markPanel())->hide();
  d->SetListMode(true);
  drain();
  EXPECT_FALSE(pm->isVisible());
}

}  // namespace
}  // namespace veyra::colorinfo::test
