// A fill as users meet it: the test command "Fill" run by the real module and command managers
// on a saved design marks the area around the middle of model 0 into its cleared mask; Undo
// gives back every byte of the mask model, Redo the marks.
#include <vector>

#include "engines/filler/tests/fillcmd/fill_command.h"
#include "framework/interfaces/repeater.h"
#include "testsupport/mask_command_host.h"

namespace {

class FillOnHost : public veyra::test::MaskCommandOnHost {
 protected:
  FillOnHost() : MaskCommandOnHost(GUID::parse(FILLER_FILL_COMMAND_CLSID), kFillNr) {}
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FILLER_FILL_PLUGIN_DIR)); }

  void SetUp() override {
    // A cleared mask: every pixel of the area is marked afresh.
    startWithDesign(QStringLiteral("fill_command"), [this] {
      ComPtr<IRepeater> repeater;
      ASSERT_EQ(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
      std::vector<unsigned char> zero(64 * 48, 0);
      ASSERT_EQ(repeater->CopyBlockFromBuffer(zero.data(), 64, 48, 0, 0, 0, unsigned(model), 0, 0, 64, 48,
                                              BufferMode_VertLines_OrgLB, 0),
                S_OK);
    });
  }
};

TEST_F(FillOnHost, UndoGivesBackEveryByteOfTheMaskAndRedoTheMarks) { expectUndoAndRedo(); }

}  // namespace
