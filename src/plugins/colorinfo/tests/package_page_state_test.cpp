// The package pages' state across two openings of the window on one design through the real
// command: the current item of each page and the screens' mark flags come back; another design
// starts afresh.
#include <gtest/gtest.h>

#include "color_info_window_fixture.h"
#include "framework/interfaces/screen_info.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"

namespace veyra::colorinfo::test {
namespace {

class PageState : public ColorInfoWindow {
 protected:
  char showMark(unsigned short screen) {
    ComPtr<IScreenInfo> screens;
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    char on = 0;
    screens->GetShowMark(screen, &on);
    return on;
  }
  void setShowMark(unsigned short screen, char on) {
    ComPtr<IScreenInfo> screens;
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    ASSERT_EQ(screens->SetShowMark(screen, on, 1), S_OK);
    drain();
  }
  void hide() {
    ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
    drain();
  }
};

TEST_F(PageState, TheCurrentItemsAndMarkFlagsComeBackOnReopening) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CPackageDialog* main = d->packageDialog(0);
  ASSERT_TRUE(main);
  const short first = main->GetSelectedScreenNr();
  // Another screen of package 0 made current; package 1 shows its picture.
  short other = -1;
  for (short s = 1; s < 4 && other < 0; ++s)
    if (s != first && main->IsScreenShown(s)) other = s;
  ASSERT_GE(other, 0);
  main->SelectScreen(other);
  if (CPackageDialog* motif = d->packageDialog(1); motif && motif->ShowsPictureItem()) motif->SelectPicture();
  setShowMark(static_cast<unsigned short>(other), 1);
  hide();
  EXPECT_EQ(colorInfo->dialogState().packageNumbers[0], other) << "the command holds the page's state";
  setShowMark(static_cast<unsigned short>(other), 0);

  d = reshow();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->packageDialog(0)->GetSelectedScreenNr(), other);
  EXPECT_EQ(d->packageDialog(0)->GetCurrentKind(), 0);
  if (CPackageDialog* motif = d->packageDialog(1); motif && motif->ShowsPictureItem()) {
    EXPECT_TRUE(motif->IsPictureCurrent());
  }
  EXPECT_EQ(showMark(static_cast<unsigned short>(other)), 1) << "the mark flag as it was left";
}

// Before the view's document takes another design the command keeps the pages' state, with the
// window still open.
TEST_F(PageState, TheViewsChangeOfDesignKeepsThePagesStateFirst) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CPackageDialog* main = d->packageDialog(0);
  ASSERT_TRUE(main);
  short other = -1;
  for (short s = 1; s < 4 && other < 0; ++s)
    if (s != main->GetSelectedScreenNr() && main->IsScreenShown(s)) other = s;
  ASSERT_GE(other, 0);
  main->SelectScreen(other);
  ASSERT_NE(colorInfo->dialogState().packageNumbers[0], other);
  inform(ObserverEvent_PreChangePatternOfDocAndView, {});
  EXPECT_EQ(colorInfo->dialogState().packageNumbers[0], other);
}

}  // namespace
}  // namespace veyra::colorinfo::test
