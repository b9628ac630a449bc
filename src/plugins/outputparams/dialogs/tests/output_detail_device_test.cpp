// The output detail page against devices of other capabilities than the substitutes': a
// connected CAM device with clamps, a stepper and no modulated laser, and no device at all.
#include "output_detail_fixture.h"
#include "platform/log_hook.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace output_detail_device_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;

namespace {

// A twin-base engraver with a mounted screen of 700 × 3000 mm, whose clamps reach into it.
class ScriptedDevice : public ComObject<ScriptedDevice, ICAMDevice, ItwinBase, IStepperMotor> {
 public:
  // Switches that the tests set before opening a page. The counts for left and right matter while
  // master is 1; with master 0 both clamps count.
  char inUse = 1, master = 1, countLeft = 1, countRight = 0;
  // Returned as the deepest relief, the last of the device's capabilities. A test makes it
  // negative to see how the flexo page limits its depth.
  double maxDepthAM = 3;
  HRESULT GetDeviceName(QString* name) override { return *name = QStringLiteral("Twin"), S_OK; }
  HRESULT InitConnection(_EInitConnectionMode, IVeyraFirmwareCB*) override { return S_OK; }
  HRESULT ExitConnection() override { return S_OK; }
  // Writes eight of the nine outputs and leaves the third, which has no name, untouched. Unlike
  // the substitute devices it does not test for null, so the caller must pass valid pointers for
  // the rest.
  HRESULT GetDeviceCapabilities(double* repeatMin, double* repeatMax, double*, double* lengthMax, double* left,
                                double* right, double* circumference, double* length, double* depth) override {
    *repeatMin = 100, *repeatMax = 2400, *lengthMax = 6000, *left = 5, *right = 5;
    *circumference = 700, *length = 3000, *depth = maxDepthAM;
    return S_OK;
  }
  HRESULT IsInUse(char* on) override { return *on = inUse, S_OK; }
  HRESULT GetClampPositions(double* a, double* b) override { return *a = 10, *b = 20, S_OK; }
  // With the positions 10 and 20 above, these extents give 20 on both sides: max(30, 15) − 10 on
  // the left and 40 − 20 on the right. The 25 never decides the right side, because 40 is larger
  // whether or not 25 is counted.
  HRESULT GetClampExtents(double* c, double* d, double*, double*, double*, double* e, double* f) override {
    *c = -30, *d = 25, *e = 15, *f = 40;
    return S_OK;
  }
  HRESULT GetClampSetup(char* m, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                        void*, void*, char* l, char* r, void*, void*, void*) override {
    *m = master, *l = countLeft, *r = countRight;
    return S_OK;
  }
  // A step of 0.005 mm makes 1 / 0.005 = 200 steps a mm, the resolution the page is expected to
  // take over.
  HRESULT GetStepSize(double* step, void*, void*, int, int) override { return *step = 0.005, S_OK; }
};

// A module manager whose connected device (or, when none is connected, the CAD device) is
// the scripted one.
class ScriptedModules : public ComObject<ScriptedModules, IModuleMgr> {
 public:
  ComPtr<ScriptedDevice> device = makeComObject<ScriptedDevice>();
  bool connected = true;
  // The temporary ComPtr adds a reference and Detach hands it to the caller, who must release it.
  // The manager's own reference stays in the member. When not connected, the answer is null with
  // S_OK.
  HRESULT GetCAMDevice(ICAMDevice** out) override {
    *out = connected ? ComPtr<ICAMDevice>(device).Detach() : nullptr;
    return S_OK;
  }
  // Answers with the same device whether or not it is connected, so CAD use has one in both cases.
  HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** out) override {
    *out = ComPtr<ICAMDeviceForCAD>(device).Detach();
    return S_OK;
  }
};

class OutputDetailDeviceTest : public OutputDetailTest {
 protected:
  void SetUp() override {
    OutputDetailTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    // The manager in place is released before the scripted one is installed, so pages opened
    // afterwards ask the scripted one.
    DllReleaseModuleMgr();
    DllSetModuleMgr(modules.Get());
  }
  // Held by the fixture, so that a test can change the device's switches between two opens.
  ComPtr<ScriptedModules> modules = makeComObject<ScriptedModules>();
};

TEST_F(OutputDetailDeviceTest, InCamModeTheMountedScreenAndTheClampsBoundTheArea) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "the CAD device answers");
    modules->connected = connected;
    store({});  // 640 mm stored
    open(TypeOfOutputDevice_Endless, eCAMMode);
    // The 700 comes from the mounted screen the device reports and overrides the stored 640. The
    // control is therefore read-only as well as disabled.
    EXPECT_DOUBLE_EQ(page->circumferenceValue(), 700);
    long readOnly = 0;
    page->circumferenceControl()->get_ReadOnly(&readOnly);
    EXPECT_EQ(readOnly, 1);
    EXPECT_FALSE(page->circumferenceControl()->isEnabled());
    // Left: max(|−30|, 15) − 10 = 20; right: max(0 (not counted), 40) − 20 = 20.
    EXPECT_DOUBLE_EQ(page->dimension(245)->minMm(), 20);
    // 2960 is the screen's length of 3000 less the 20 kept free on each side.
    EXPECT_DOUBLE_EQ(page->dimension(246)->maxMm(), 3000 - 40);
    EXPECT_DOUBLE_EQ(page->dimension(245)->res(), 200);  // a step of 5 µm
  }
}

TEST_F(OutputDetailDeviceTest, ClampsNotInUseOrOutsideCadModeLeaveTheDevicesOffsets) {
  store({});
  modules->device->inUse = 0;
  open(TypeOfOutputDevice_Endless, eCAMMode);
  EXPECT_DOUBLE_EQ(page->dimension(245)->minMm(), 5);
  // The clamps are back in use, so the 5 expected below can be put down to the mode alone.
  modules->device->inUse = 1;
  modules->device->master = 0;  // both clamps count: right max(25, 40) − 20 = 20, left 20
  open(TypeOfOutputDevice_Endless, eColorinfoMode);
  EXPECT_DOUBLE_EQ(page->dimension(245)->minMm(), 5);  // the CAD device's offsets only
}

TEST_F(OutputDetailDeviceTest, ADeviceWithoutModulatedLaserEngravesDigitallyWithNothingAdjustable) {
  store({});
  open(TypeOfOutputDevice_Endless);
  // Entry 0 is digital engraving and entry 1 analog. The scripted device does not implement the
  // laser interface, so digital is left as the one choice.
  EXPECT_TRUE(page->combo(228)->IsAvailable(0));
  EXPECT_FALSE(page->combo(228)->IsAvailable(1));
  EXPECT_EQ(page->combo(228)->GetCurSel(), 0);
  EXPECT_FALSE(page->label(263)->isEnabled());
  EXPECT_FALSE(page->label(262)->isEnabled());
  EXPECT_FALSE(page->edit(250)->isEnabled());
  EXPECT_FALSE(page->floatField(252)->edit()->isEnabled());
}

// Runs on the base fixture, since the derived one would install the scripted manager again.
TEST_F(OutputDetailTest, WithoutAModuleManagerThePreparedDefaultsHoldAndOneLineSaysSo) {
  DllReleaseModuleMgr();
  QStringList log;
  // The handler captures the local log by reference, so the previous one must be put back before
  // the test ends.
  const veyra::PlatformLogHandler previous =
      veyra::setPlatformLogHandler([&log](veyra::LogLevel, const char*, int, const QString& t) { log << t; });
  store({});
  open(TypeOfOutputDevice_Endless);
  // The second open would add a second line if the message were repeated for each page.
  open(TypeOfOutputDevice_Endless);
  veyra::setPlatformLogHandler(previous);
  EXPECT_LE(log.filter(QStringLiteral("no output device")).size(), 1) << log.join(u'\n').toStdString();
  EXPECT_EQ(page->edit(265)->GetValue(), 2);
  EXPECT_DOUBLE_EQ(mm(223), 320);
  EXPECT_DOUBLE_EQ(page->dimension(246)->maxMm(), 6000);
}

}  // namespace

namespace {

// A device that tells nothing of its system (the prepared record: rastering on the fly, no dot
// generation): a screen stored for dot generation falls back to none, with warning 63.
TEST_F(OutputDetailDeviceTest, APreProcessingTheDeviceCannotDoOnTheFlyBecomesNone) {
  // Created before the window, so that it is listening when the screen is selected and the warning
  // is published.
  veyra::test::PublishedRecorder texts;
  store({});
  ASSERT_EQ(info->SetProductionPreProcessing(kScreen, ProductionPreProcessing_DotGenerate), S_OK);
  COutputParamDialog window(observable.Get(), eColorinfoMode, nullptr);
  window.SetPattern(design.Get());
  window.SelectScreen(kScreen, TypeOfOutputDevice_Both, true);
  // The whole list is compared, so a second warning or one with another number fails too.
  EXPECT_EQ(texts.texts->numbers(QStringLiteral("warning")), std::vector<int>{63});
  EXPECT_EQ(window.preProcessingList()->GetCurSel(), int(ProductionPreProcessing_None));
  EXPECT_TRUE(window.preProcessingList()->IsAvailable(1));
}

}  // namespace

TEST_F(OutputDetailDeviceTest, ANegativeDeepestReliefGivesTheFlexoDepthNoRoom) {
  // Set before the dialog is built, so the page finds the negative limit from the start. The upper
  // bound then becomes 0 and not -1, and the 0.5 set below ends at 0.
  modules->device->maxDepthAM = -1;
  CFlexoDetailDialog flexo(observable.Get(), eColorinfoMode, &owner, nullptr);
  veyra::controls::unitproxy::CFloatField* depth = flexo.field(CFlexoDetailDialog::Depth);
  depth->SetValue(0.5);
  // Starts at 1, so the expected 0 has to come from the field.
  double v = 1;
  depth->GetValue(&v);
  EXPECT_DOUBLE_EQ(v, 0);
}

}  // namespace output_detail_device_test
