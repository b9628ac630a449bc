// The output parameter jobs run by the real host on a real design: the values recorded for a
// screen (or for a package's screens) read back through the design, the job size of a design
// that follows its output data taken from them, and undo and redo give back each side byte for
// byte.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/output_param_records.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "replay_fixture.h"

namespace veyra::colorinfo::test {
namespace {

_SimpleBrevannicStruct outputValues() {
  _SimpleBrevannicStruct o;
  o.dbRepeatWidth = 320;
  o.dbRepeatHeight = 640.5;
  o.dbDrop = 0;
  o.dbBeginAt = 12.5;
  o.dbHeight = 700;
  o.dbStartY = 4.5;
  o.uiRepCircum = 1;
  o.dbCircumference = 640.5;
  o.dbWidth = 1620;
  o.dbStartX = 7.25;
  o.dbSpeed = 100;
  o.dbFocus = 0.5;
  o.dbPower = 80;
  o.dbEngravingDepth = 0.25;
  o.dbPulselength = 3;
  o.ePrintMediumMode = PrintMedium_SleeveOnPlate;
  o.dbThickness = 1.25;
  o.bstrPrintMaterial = QStringLiteral("Sleeve ✓");
  o.dbFlexoDistortionX = 0;  // the old form of 100
  o.dbFlexoDistortionY = 101.5;
  return o;
}

_SimpleRasterParameterStruct rasterValues() {
  _SimpleRasterParameterStruct r;
  for (unsigned short i = 0; i < 256; ++i) r.graph.push_back(static_cast<unsigned short>(i * 16));  // 256 shades
  r.splinePoints = {0, 0, 4095, 4095};
  r.dbRasterSize = 60;
  r.dbRasterAngle = 37.5;
  r.dbHRes = 1270;
  r.dbVRes = 1270;
  r.usMesh = 125;
  r.eScreenType = ScreenType_Galvano;
  r.bstrDotFilename = QStringLiteral("dots.dot");
  r.flMinDot = 0.125f;
  r.flMaxDot = 0.875f;
  return r;
}

// What the tests read back of a screen's output and raster values.
struct OutputState {
  QString customer, name, medium;
  int device = -1, printMedium = -1;
  double thickness = -1, circumference = -1, height = -1, angle = -1;
  float distortionX = -1, distortionY = -1;
  unsigned int repeats = 0, mesh = 0;
  float minDot = -1, maxDot = -1;
  bool operator==(const OutputState&) const = default;
};

std::ostream& operator<<(std::ostream& o, const OutputState& s) {
  return o << s.customer.toStdString() << "/" << s.name.toStdString() << " device " << s.device << " medium "
           << s.medium.toStdString() << " " << s.printMedium << " " << s.thickness << " circumference "
           << s.circumference << " height " << s.height << " repeats " << s.repeats << " angle " << s.angle << " mesh "
           << s.mesh << " dots " << s.minDot << "-" << s.maxDot << " distortion " << s.distortionX << ","
           << s.distortionY;
}

OutputState outputState(IPattern* d, unsigned short s) {
  ComPtr<IScreenInfo> info;
  EXPECT_EQ(d->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  OutputState o;
  _ETypeOfOutputDevice device{};
  _EPrintMedium medium{};
  info->GetProductionName(s, &o.customer, &o.name);
  info->GetTypeOfDevice(s, &device);
  info->GetOutputPrintMedium(s, &medium);
  o.device = device;
  o.printMedium = medium;
  info->GetOutputMediumType(s, &o.medium, &o.thickness);
  if (device == TypeOfOutputDevice_NoneEndless) info->GetOutputHeight(s, &o.height);
  info->GetOutputCircumference(s, &o.circumference);
  if (device == TypeOfOutputDevice_Endless) info->GetOutputRepeatsInCircumference(s, &o.repeats);
  float depth = 0, step = 0, plateau = 0, angle = 0;
  info->GetOutputFlexoParameter(s, &depth, &step, &plateau, &angle, &o.distortionX, &o.distortionY);
  info->GetRasterAngle(s, &o.angle);
  info->GetMesh(s, &o.mesh);
  info->GetDotSize(s, &o.minDot, &o.maxDot);
  return o;
}

// Kind 2 is served by the endless set, without the repeats the record holds for it; a
// distortion recorded below 100 is kept plus 100, as the stored values read back.
OutputState expectedState(_ETypeOfOutputDevice device, const OutputState& before) {
  const _SimpleBrevannicStruct o = outputValues();
  const _SimpleRasterParameterStruct r = rasterValues();
  OutputState s{QStringLiteral("Mill"), QStringLiteral("Rotary 3"), o.bstrPrintMaterial, device, o.ePrintMediumMode,
                o.dbThickness};
  if (device == TypeOfOutputDevice_NoneEndless) s.height = o.dbHeight;
  s.circumference = o.dbCircumference;
  if (device == TypeOfOutputDevice_Endless) s.repeats = o.uiRepCircum;
  if (device == TypeOfOutputDevice_Both) {
    s.device = TypeOfOutputDevice_Endless;
    s.repeats = before.repeats;
  }
  s.distortionX = 100;
  s.distortionY = static_cast<float>(o.dbFlexoDistortionY);
  s.angle = r.dbRasterAngle;
  s.mesh = r.usMesh;
  s.minDot = r.flMinDot;
  s.maxDot = r.flMaxDot;
  return s;
}

unsigned short screenCount(IPattern* d) {
  ComPtr<IColorInfo> colours;
  d->GetColorInfo(colours.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  colours->GetNumberOfScreens(0, &n);
  return n;
}

std::vector<unsigned short> screensWithModel(IPattern* d, unsigned short package) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  std::vector<unsigned short> found;
  for (unsigned short s = 1; s < screenCount(d); ++s) {
    short m = -1;
    info->GetImageModelPosition(s, package, &m);
    if (m >= 0) found.push_back(s);
  }
  return found;
}

struct OutputCase {
  const char* name;
  bool package;  // job 38 on package 1, else job 37 on screen 2
  _ETypeOfOutputDevice device;
};

std::ostream& operator<<(std::ostream& o, const OutputCase& c) { return o << c.name; }

class OutputJob : public ColorInfoReplay, public ::testing::WithParamInterface<OutputCase> {};

// The job size of a design that follows its output data: the raw data's mode, start X, start Y,
// width and length.
using JobSize = std::tuple<int, double, double, double, double>;

JobSize jobSize(IPattern* d) {
  ComPtr<IRawData> raw;
  EXPECT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  _EJobSizeMode mode{};
  double x = 0, y = 0, w = 0, h = 0;
  raw->GetJobSizeMode(&mode);
  raw->GetJobSize(&x, &y, &w, &h);
  return {mode, x, y, w, h};
}

// The targets take the record's values, the job size the changed screens' output geometry;
// undo and redo give back each side byte for byte, the job size with them.
TEST_P(OutputJob, SetsTheRecordedValuesAndIsUndoneAndRedoneByteForByte) {
  const OutputCase& c = GetParam();
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_UseOutputData), S_OK);
  const std::vector<unsigned short> targets =
      c.package ? screensWithModel(design.Get(), 1) : std::vector<unsigned short>{2};
  ASSERT_FALSE(targets.empty());
  // Every screen's values before; the targets' as the job leaves them.
  std::vector<OutputState> expected;
  for (unsigned short s = 0; s < screenCount(design.Get()); ++s) expected.push_back(outputState(design.Get(), s));
  for (const unsigned short s : targets) expected[s] = expectedState(c.device, expected[s]);
  const JobSize sizeBefore = jobSize(design.Get());
  const DesignSnapshot before = records();
  if (c.package)
    colorInfo->recorder().RecordJob38(1, 1, QStringLiteral("Mill"), QStringLiteral("Rotary 3"), c.device,
                                      outputValues(), rasterValues());
  else
    colorInfo->recorder().RecordJob37(2, 1, QStringLiteral("Mill"), QStringLiteral("Rotary 3"), c.device,
                                      outputValues(), rasterValues());
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const auto expectScreens = [&] {
    for (unsigned short s = 0; s < expected.size(); ++s)
      EXPECT_EQ(outputState(design.Get(), s), expected[s]) << "screen " << s;
  };
  expectScreens();
  const _SimpleBrevannicStruct o = outputValues();
  const JobSize size = c.device == TypeOfOutputDevice_NoneEndless
                           ? JobSize{JobSizeMode_UseOutputData, o.dbStartX, o.dbStartY, o.dbWidth, o.dbHeight}
                           : JobSize{JobSizeMode_UseOutputData, o.dbBeginAt, 0, o.dbWidth, o.dbCircumference};
  EXPECT_EQ(jobSize(design.Get()), size);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  EXPECT_EQ(jobSize(design.Get()), sizeBefore);
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  expectScreens();
  EXPECT_EQ(jobSize(design.Get()), size);
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputJob,
                         ::testing::Values(OutputCase{"AScreenOnAnEndlessDevice", false, TypeOfOutputDevice_Endless},
                                           OutputCase{"AScreenOnANotEndlessDevice", false,
                                                      TypeOfOutputDevice_NoneEndless},
                                           OutputCase{"AScreenOnBothKinds", false, TypeOfOutputDevice_Both},
                                           OutputCase{"APackagesScreens", true, TypeOfOutputDevice_Endless}));

// A screen to output whose geometry differs from the changed one: the job size becomes
// variable, and undo gives back the size that followed the output data.
TEST_F(ColorInfoReplay, AnOutputJobOnScreensThatDisagreeMakesTheJobSizeVariable) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IRawData> raw;
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_UseOutputData), S_OK);
  ASSERT_EQ(info->SetOutputable(1, 1), S_OK);
  ASSERT_EQ(info->SetOutputWidth(1, 999), S_OK);
  const JobSize was = jobSize(design.Get());
  colorInfo->recorder().RecordJob37(2, 0, QString(), QString(), TypeOfOutputDevice_Endless, outputValues(),
                                    rasterValues());
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(std::get<0>(jobSize(design.Get())), JobSizeMode_Variable);
  undo(id);
  EXPECT_EQ(jobSize(design.Get()), was);
}

// Screen 0, a screen or a package beyond the count: the job is refused, the design unchanged.
TEST_F(ColorInfoReplay, AnOutputJobNamingNoScreenIsRefusedAndChangesNothing) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  for (const auto& [package, nr] : {std::pair{false, 0}, std::pair{false, 99}, std::pair{true, 99}}) {
    SCOPED_TRACE(nr);
    if (package)
      colorInfo->recorder().RecordJob38(static_cast<unsigned short>(nr), 0, QString(), QString(),
                                        TypeOfOutputDevice_Endless, outputValues(), rasterValues());
    else
      colorInfo->recorder().RecordJob37(static_cast<unsigned short>(nr), 0, QString(), QString(),
                                        TypeOfOutputDevice_Endless, outputValues(), rasterValues());
    EXPECT_EQ(runRecorded(), kNoCmdID);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  }
}

// A design call that refuses the recorded values (a curve of 300 shades): the run fails with
// the design's number and a text naming the job, for the message the host shows, and the
// design is as it was.
TEST_F(ColorInfoReplay, AJobTheDesignRefusesFailsWithItsNumberAndNamesTheJob) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  _SimpleRasterParameterStruct raster = rasterValues();
  raster.graph.resize(300);
  colorInfo->recorder().RecordJob37(1, 0, QString(), QString(), TypeOfOutputDevice_Endless, outputValues(), raster);
  const unsigned int id = colorInfo->RunRecordedJob(nullptr, CmdMode_Background);
  ASSERT_NE(id, kNoCmdID);
  waitFor([&] { return std::ranges::count(view->endedJobs(), id) != 0; });
  drain();
  _QVComError error;
  ASSERT_EQ(cmdMgr->GetJobError(id, &error), S_OK);
  EXPECT_EQ(error.inErrNumber, 4701);
  EXPECT_TRUE(error.bstrLangIndependant.startsWith(QStringLiteral("The colour information job 37 ")))
      << error.bstrLangIndependant.toStdString();
  unsigned int done = 9;
  cmds->GetNrOfDoneEntries(&done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

}  // namespace
}  // namespace veyra::colorinfo::test
