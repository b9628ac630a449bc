// The production calibration of a screen: its status and depth against the answers of a
// calibration database (the real one: src/app/shell/tests/calibration_startup_test.cpp).
#include <gtest/gtest.h>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/production_calibration.h"
#include "document/designdata/testing/screen_record_design.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace screen_info_calibration_test {

using namespace veyra::designdata;

namespace {

// The pattern is what gives a screen its output parameter sets; a test that clears it gets a
// screen without them.
ScreenSetup setup(int device) {
  ScreenSetup s;
  s.pattern = designdata_test::screenRecordDesign();
  s.design = {200.0, 64.0, 0.0, 0, 10.0, 10.0};
  s.deviceType = device;
  return s;
}

// Answers fixed flags and counts the calls.
class FakeSource : public CalibrationSource {
 public:
  std::uint64_t flags = 0;
  int calls = 0;
  bool exists = true;
  ScreenCalibrationData seen;
  double depth = 0.25;
  CalibrationOutput output(const QString&, const QString&) override { return {}; }
  CalibrationRaster raster(const QString&, const QString&) override { return {}; }
  std::uint64_t validityFlags(const ScreenCalibrationData& d) override {
    // The call is counted and its data kept before a possible throw, so a test can see what was
    // asked even when the answer is an exception.
    ++calls;
    seen = d;
    if (!exists) VEYRA_THROW(err::CalibrationNotFound);
    return flags;
  }
  double interpolatedDepth(const QString&, double, double, double, double) override {
    ++calls;
    return depth;
  }
};

}  // namespace

TEST(ScreenCalibrationCheck, StatusFollowsNameDeviceAndFlags) {
  FakeSource src;
  CScreenInfo s(setup(1), 2, 256, 0);
  // No production name: status 1 without asking the database.
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{1, false}, false), 0u);
  EXPECT_EQ(s.values().ppStatus, PPStatus_NotFound);
  EXPECT_EQ(src.calls, 0);

  s.values().productionName = QStringLiteral("Fine");
  s.values().ppStatus = PPStatus_Correct;
  // The screen is made for device 1 and the output reports 0. A device mismatch answers with all
  // 64 bits set, not with the masked flags.
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{0, false}, false), ~std::uint64_t(0));
  EXPECT_EQ(s.values().ppStatus, PPStatus_DeviceMismatch);
  EXPECT_EQ(checkCalibration(s, &src, std::nullopt, false), 0u);  // no module manager

  s.values().ppStatus = PPStatus_Correct;
  s.values().ppApproved = 0;
  src.flags = ~std::uint64_t(0);
  const std::uint64_t mask = (std::uint64_t(kValidityMaskHigh) << 32) | kValidityMaskLow;
  // Although every flag is set, only the bits of the mask come back. The last argument is false
  // here, so the status stays as it was; the call with true below turns the same flags into a data
  // mismatch and keeps the name.
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{2, false}, false), mask);  // both: never status 3
  EXPECT_EQ(s.values().ppStatus, PPStatus_Correct);                               // only the load check sets 2
  EXPECT_TRUE(src.seen.approved);                                                 // the inverse of the screen's flag
  EXPECT_EQ(src.seen.graph.size(), 255u);
  checkCalibration(s, &src, OutputDeviceInfo{1, false}, true);
  EXPECT_EQ(s.values().ppStatus, PPStatus_DataMismatch);
  EXPECT_EQ(s.values().mismatchName, QStringLiteral("Fine"));

  src.flags = ~mask;  // only bits that do not count
  s.values().ppStatus = PPStatus_Correct;
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{1, false}, true), 0u);
  EXPECT_EQ(s.values().ppStatus, PPStatus_Correct);

  CScreenInfo background(setup(1), 0, 256, 0);
  background.values().ppStatus = PPStatus_DataMismatch;
  // The device differs here as well, but screen 0 is the background: the answer is 0 and even a
  // status set earlier is left alone.
  EXPECT_EQ(checkCalibration(background, &src, OutputDeviceInfo{0, false}, true), 0u);
  EXPECT_EQ(background.values().ppStatus, PPStatus_DataMismatch);

  ScreenSetup bare = setup(1);
  bare.pattern = nullptr;
  CScreenInfo noSets(bare, 1, 256, 0);
  // A production name is needed to get past the early answer for unnamed screens; only then does
  // the missing parameter set lead to the exception.
  noSets.values().productionName = QStringLiteral("Fine");
  EXPECT_THROW(checkCalibration(noSets, &src, OutputDeviceInfo{1, false}, false), CVeyraException);
}

TEST(ScreenCalibrationCheck, EngravingDepthIsDerivedOnlyForSleeves) {
  FakeSource src;
  CScreenInfo s(setup(1), 1, 256, 0);
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.0f);  // 0 stays, without asking
  EXPECT_EQ(src.calls, 0);
  s.current()->values().engravingDepth = 0.1f;
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.1f);  // a screen medium
  s.current()->setPrintMedium(PrintMedium_Sleeve);
  // On a sleeve the source's depth replaces the screen's own 0.1 and is also written back to the
  // current set, so this function changes the screen it is asked about. 0.25 is exact in float,
  // which allows the plain comparison.
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.25f);
  EXPECT_EQ(s.current()->values().engravingDepth, 0.25f);
}

}  // namespace screen_info_calibration_test
