// A mask from a polygon as users meet it: the test command "Mask from polygon" run by the real
// module and command managers on a saved design renders a feathered star into its mask; Undo
// gives back every byte of the mask model, Redo the star.
#include "engines/quickmask/tests/maskcmd/mask_from_polygon_command.h"
#include "testsupport/mask_command_host.h"

namespace mask_from_polygon_host_test {

namespace {

class MaskFromPolygonOnHost : public veyra::test::MaskCommandOnHost {
 protected:
  MaskFromPolygonOnHost() : MaskCommandOnHost(GUID::parse(FENCEMARK_MASK_COMMAND_CLSID), kMaskFromPolygonNr) {}
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FENCEMARK_MASK_PLUGIN_DIR)); }
  void SetUp() override {
    startWithDesign(QStringLiteral("mask_command"), [] {});
  }
};

TEST_F(MaskFromPolygonOnHost, UndoGivesBackEveryByteOfTheMaskAndRedoTheStar) { expectUndoAndRedo(); }

}  // namespace

}  // namespace mask_from_polygon_host_test
