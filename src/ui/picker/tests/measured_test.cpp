// Measurements of the SF600 simulator on a pseudo-terminal reach the picker through the
// spectrophotometer front end while its dialog shows: the new colour, and online the pick
// target's too; a hidden dialog lets them pass.
#include <QAbstractButton>
#include <QTest>

#include "framework/interfaces/general_settings.h"
#include "picker_fixture.h"
#include "testsupport/spectro_front_end.h"

namespace veyra::picker::test {
namespace measured_test {
namespace {

// Each test gets its own simulator, calibrated front end and online-capable target, and starts
// hidden and offline.
class Measured : public PickerTest {
 protected:
  static void SetUpTestSuite() {
    PickerTest::SetUpTestSuite();
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(veyra::test::prepareSpectroFolders(DABBLEPOT_DRIVER_DIR));
  }
  void SetUp() override {
    spectro = veyra::test::calibratedFrontEnd(sim);
    ASSERT_TRUE(spectro);
    // The front end is published before the base class makes the picker. TearDown keeps the
    // reverse order: the picker lets its interfaces go first, then the front end is withdrawn.
    DllSetLumetra(spectro.Get());
    PickerTest::SetUp();
    target = makeComObject<RecordingTarget>();
    picker->SetPickTarget(target.Get());
    // Drops the focus and colour calls that SetPickTarget has just logged, so a test sees what
    // follows them.
    target->take();
  }
  void TearDown() override {
    PickerTest::TearDown();
    DllReleaseLumetra();
  }
  // Rounds the instrument's reading with roundXyz, as the dialog's colour is rounded; without it
  // the comparisons for equality would fail.
  Xyz measured() {
    float xyz[3] = {};
    spectro->GetXYZColor(xyz);
    return roundXyz(xyz[0], xyz[1], xyz[2]);
  }
  // Declared before spectro and so destroyed after the front end that was made on it.
  veyra::test::Sf600Simulator sim;
  ComPtr<ISpectroPhotoMeter> spectro;
  ComPtr<RecordingTarget> target;
};

TEST_F(Measured, AMeasurementBecomesTheNewColourOnlyWhileTheDialogShows) {
  const Xyz before = dialog()->newXyz();
  // The measured values differ from step to step (40, 45, 50, 70, 20), so a reading that wrongly
  // got through would change the colour.
  veyra::test::measure(sim, spectro.Get(), 40.0f);
  EXPECT_EQ(dialog()->newXyz(), before) << "hidden: the picker does not observe the instrument";
  ASSERT_EQ(picker->AddToSPMObserver(), S_OK);
  veyra::test::measure(sim, spectro.Get(), 45.0f);
  EXPECT_EQ(dialog()->newXyz(), before) << "AddToSPMObserver registers nothing while hidden";

  picker->ShowWindow(1);
  // Showing the dialog pulls the target's colour, which logs a "get"; it is dropped here so that
  // the empty log below speaks for the measurement.
  target->take();
  veyra::test::measure(sim, spectro.Get(), 50.0f);
  EXPECT_EQ(dialog()->newXyz(), measured());
  EXPECT_NE(dialog()->newXyz(), before);
  EXPECT_TRUE(target->take().isEmpty()) << "offline the target waits for Apply";

  // The dialog's buttons carry their control id in decimal as object name.
  QTest::mouseClick(dialog()->findChild<QAbstractButton*>(QString::number(kOnlineId)), Qt::LeftButton);
  target->take();
  veyra::test::measure(sim, spectro.Get(), 70.0f);
  EXPECT_EQ(dialog()->newXyz(), measured());
  EXPECT_EQ(target->take().size(), 1) << "online the measurement goes on to the target";

  picker->ShowWindow(0);
  target->take();
  const Xyz shown = dialog()->newXyz();
  veyra::test::measure(sim, spectro.Get(), 20.0f);
  EXPECT_EQ(dialog()->newXyz(), shown);
  EXPECT_TRUE(target->take().isEmpty());
}

}  // namespace
}  // namespace measured_test
}  // namespace veyra::picker::test
