// The output parameter window of the real command on a real design: Apply records job 37 with
// the values the window collected, the host's run writes them into the screen, and undo takes
// them back byte for byte; a screen picked in the window's own list becomes the colour-information
// window's selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "color_info_window_fixture.h"
#include "framework/interfaces/screen_info.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "replay_fixture.h"
#include "testsupport/render_pipeline_stub.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo::test {
namespace {

outputparams::COutputParamDialog* outputWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<outputparams::COutputParamDialog*>(w)) return d;
  return nullptr;
}

TEST_F(ColorInfoReplay, TheOutputWindowsApplyIsAnUndoableJobOfTheCommand) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->ShowOutputParameters(2, nullptr);
  outputparams::COutputParamDialog* window = outputWindow();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->screen(), 2);
  // The endless set: 3 repeats in a circumference of 900 mm.
  window->outputPage()->circumferenceControl()->SetMM(900);
  window->outputPage()->circumferenceControl()->valueChanged().fire();
  window->outputPage()->edit(265)->SetValue(3);
  window->outputPage()->repeatsCommitted();
  window->outputPage()->dimension(246)->SetMm(500);  // the fresh screen engraves nothing yet
  _SimpleBrevannicStruct collected;
  window->CollectOutput(collected);
  ASSERT_DOUBLE_EQ(collected.dbRepeatHeight, 300);

  const DesignSnapshot before = records();
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  window->Apply(false);
  const std::vector<int> told = warnings();
  ASSERT_EQ(std::ranges::count(told, 86), 0) << "the window found its values invalid";
  waitFor([&] {
    unsigned int now = 0;
    cmds->GetNrOfDoneEntries(&now);
    return now > done;
  });
  drain();
  EXPECT_EQ(colorInfo->recorder().jobCode(), 37);
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  double circumference = 0, height = 0;
  unsigned int repeats = 0;
  info->GetOutputCircumference(2, &circumference);
  info->GetOutputRepeatHeight(2, &height);
  info->GetOutputRepeatsInCircumference(2, &repeats);
  EXPECT_DOUBLE_EQ(circumference, collected.dbCircumference);
  EXPECT_DOUBLE_EQ(height, collected.dbRepeatHeight);
  EXPECT_EQ(repeats, collected.uiRepCircum);

  unsigned int id = 0;
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

// Once open, the window follows the screen the colour-information window selects.
TEST_F(ColorInfoReplay, TheOutputWindowFollowsTheSelectedScreen) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->SetSelectedScreen(1);  // no window yet: nobody to tell
  const QWidgetList before = QApplication::topLevelWidgets();
  colorInfo->ShowOutputParameters(2, nullptr);
  outputparams::COutputParamDialog* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!before.contains(w) && !window) window = dynamic_cast<outputparams::COutputParamDialog*>(w);
  ASSERT_TRUE(window) << "the command's own window";
  colorInfo->SetSelectedScreen(1);
  EXPECT_EQ(window->screen(), 1);
  window->hide();
}

// The view's pipeline, hearing which screen the output window previews.
class PreviewedScreens : public ComObject<PreviewedScreens, veyra::test::RenderPipelineStub> {
 public:
  std::vector<unsigned short> screens;
  HRESULT SetBrevannicScreen(unsigned short screen) override {
    screens.push_back(screen);
    return S_OK;
  }
};

// The window opened from the page for screen 1; screen 2 picked in the window's list is the
// page's only selection, and the window, which chose it, is not told it again (once previewed).
TEST_F(ColorInfoWindow, AScreenPickedInTheOutputWindowBecomesThePagesSelection) {
  const auto previews = makeComObject<PreviewedScreens>();
  view->pipeline = previews;
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CPackageDialog* page = d->packageDialog(0);
  ASSERT_TRUE(page);
  page->SelectScreen(3);
  page->SelectScreen(1);
  ASSERT_EQ(page->selectedScreens().size(), 2u);
  page->ShowOutputParamWindow();
  outputparams::COutputParamDialog* window = outputWindow();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->screen(), 1);
  previews->screens.clear();
  window->screenList()->SetCurSelControlNr(2);  // as the drop-down confirms a user's pick
  EXPECT_EQ(window->screen(), 2);
  EXPECT_EQ(page->GetSelectedScreenNr(), 2);
  EXPECT_EQ(page->selectedScreens(), std::vector<short>{2});
  EXPECT_EQ(previews->screens, std::vector<unsigned short>{2}) << "the window heard its own pick again";
  // A screen the page does not show changes nothing.
  controls::ControlMessageEvent::send(page, outputparams::COutputParamDialog::kScreenPicked, 40);
  EXPECT_EQ(page->GetSelectedScreenNr(), 2);
  window->hide();
}

// The window belongs to the page that showed it last: shown from the second package's page,
// then from the first, its picks go to the first; shown from the second again, it goes with that
// page when the package is removed, and the first page opens a new one.
TEST_F(ColorInfoWindow, TheOutputWindowBelongsToThePageThatShowedItLast) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CPackageDialog* first = d->packageDialog(0);
  CPackageDialog* second = d->packageDialog(1);
  ASSERT_TRUE(first && second);
  short shared = -1;
  for (short s = 1; s < first->GetNrOfScreens() && shared < 0; ++s)
    if (second->IsScreenShown(s)) shared = s;
  ASSERT_GT(shared, 0) << "a screen both packages show";
  second->SelectScreen(shared);
  second->ShowOutputParamWindow();
  first->SelectScreen(shared);
  first->ShowOutputParamWindow();
  outputparams::COutputParamDialog* window = outputWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->parentWidget(), first);
  const short other = shared == 1 ? 2 : 1;
  window->screenList()->SetCurSelControlNr(other);
  EXPECT_EQ(first->GetSelectedScreenNr(), other);
  EXPECT_EQ(second->GetSelectedScreenNr(), shared);

  second->ShowOutputParamWindow();
  ASSERT_EQ(outputWindow(), window);
  EXPECT_EQ(window->parentWidget(), second);
  ASSERT_NE(run(job(14, [](Bytes& b) { b.u16(1); })), kNoCmdID);
  drain();
  EXPECT_EQ(outputWindow(), nullptr) << "the removed page's window";
  colorInfo->SetSelectedScreen(1);
  first->ShowOutputParamWindow();
  ASSERT_TRUE(outputWindow());
  EXPECT_EQ(outputWindow()->parentWidget(), first);
  outputWindow()->hide();
}

}  // namespace
}  // namespace veyra::colorinfo::test
