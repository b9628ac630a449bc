#pragma once
// The command host of test_command_host.h around a MaskCommand (mask_command.h), on a saved
// design of 64 x 48 whose mask it finds.
#include <gtest/gtest.h>

#include "testsupport/mask_command.h"
#include "testsupport/test_command_host.h"

namespace veyra::test {

class MaskCommandOnHost : public TestCommandOnHost<> {
 protected:
  using TestCommandOnHost::TestCommandOnHost;

  // The managers, the module of the command and the design, its mask found; before the save
  // `prepare` may change the design.
  template <class Prepare>
  void startWithDesign(const QString& dir, Prepare prepare) {
    TestCommandOnHost::startWithDesign(dir, QStringLiteral("M.ziz"), {.width = 64, .height = 48}, [&] {
      model = maskModelOf(design.Get(), 0);
      ASSERT_GE(model, 0) << "the design has no mask";
      prepare();
    });
  }

  // Runs the command: only the mask changes; Undo gives back every byte, Redo the change.
  void expectUndoAndRedo() {
    open();
    if (HasFatalFailure()) return;
    // The start made the quick mask, which the command writes.
    ComPtr<IImageModelContainer> models;
    ASSERT_EQ(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> quick;
    short quickNr = -1;
    ASSERT_EQ(models->GetQuickMask(quick.ReleaseAndGetAddressOf(), &quickNr), S_OK);
    ASSERT_GE(quickNr, 0) << "the start made no quick mask";
    model = quickNr;
    const DesignSnapshot before = pixels();
    unsigned int job = run();
    const DesignSnapshot after = pixels();
    const QStringList changed = snapshotDifferences(before, after);
    ASSERT_EQ(changed.size(), 1) << "the command changes its mask alone: " << changed.join(", ").toStdString();
    EXPECT_TRUE(changed[0].startsWith(QStringLiteral("package 0 model %1 ").arg(model))) << changed[0].toStdString();
    expectPixelsUndoneAndRedone(job, before, after);
  }

  int model = -1;
};

}  // namespace veyra::test
