// A fill as users meet it: the test command "Fill" run by the real module and command managers
// on a saved design marks the area of model 0 around its seed into the empty quick mask its
// start made; Undo gives back every byte of the mask model, Redo the marks.
#include "engines/filler/tests/fillcmd/fill_command.h"
#include "testsupport/mask_command_host.h"

namespace fill_host_test {

namespace {

class FillOnHost : public veyra::test::MaskCommandOnHost {
 protected:
  FillOnHost() : MaskCommandOnHost(GUID::parse(FILLER_FILL_COMMAND_CLSID), kFillNr) {}
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FILLER_FILL_PLUGIN_DIR)); }

  void SetUp() override {
    startWithDesign(QStringLiteral("fill_command"), [] {});
  }
};

TEST_F(FillOnHost, UndoGivesBackEveryByteOfTheMaskAndRedoTheMarks) { expectUndoAndRedo(); }

}  // namespace

}  // namespace fill_host_test
