// The output parameter window of the real command on a real design: Apply records job 37 with
// the values the window collected, the host's run writes them into the screen, and undo takes
// them back byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "framework/interfaces/screen_info.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "replay_fixture.h"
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

}  // namespace
}  // namespace veyra::colorinfo::test
