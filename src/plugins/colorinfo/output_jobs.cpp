// Jobs 37 and 38: a screen's output and raster parameters, or those of every screen with a
// model in a package, as the output parameter dialog recorded them.
#include <vector>

#include "design_parts_p.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "funclib/design_utils/output_check.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "screen_settings_p.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

// The fields after the record's first u16, in the recorder's order.
struct OutputRecord {
  QString customer, calibration, medium, dotFile;
  _ETypeOfOutputDevice device{};
  double repeatWidth = 0, repeatHeight = 0, drop = 0, start = 0, height = 0, startY = 0;
  // Recorded for every device kind but NoneEndless, which has height and startY in its place;
  // whichever the record lacks stays 0.
  unsigned int repeats = 0;
  double circumference = 0, width = 0, startX = 0;
  _EOutputMode mode{};
  double speed = 0, focus = 0, power = 0, depth = 0, pulse = 0;
  _EEngravingMode engraving{};
  _EPrintMedium printMedium{};
  double thickness = 0;
  _EProductionPreProcessing preProcessing{};
  double flexo[6]{};
  // The spline holds two numbers for each point, the graph one for each entry.
  std::vector<unsigned short> graph, spline;
  _ERasterGraphMode graphMode{};
  _ERasterMode rasterMode{};
  _ERasterCorr correction{};
  double rasterSize = 0, angle = 0, level = 0, hres = 0, vres = 0;
  char approved = 0;
  _EScreenType screenType{};
  unsigned short mesh = 0;
  double formFactor = 0;
  float minDot = 0, maxDot = 0;
};

// A value is found only by its place in the record, so the reads must keep this order, and even a
// value nobody needs has to be read to move the reader on.
void readOutputFields(JobReader& r, OutputRecord& o) {
  r.u8();  // the production calibration flag is the dialog's
  o.customer = r.text();
  o.calibration = r.text();
  o.device = static_cast<_ETypeOfOutputDevice>(r.i32());
  for (double* v : {&o.repeatWidth, &o.repeatHeight, &o.drop, &o.start}) *v = r.f64();
  // Every kind but the not-endless one records the repeats in the circumference.
  if (o.device == TypeOfOutputDevice_NoneEndless) {
    o.height = r.f64();
    o.startY = r.f64();
  } else {
    o.repeats = r.u32();
  }
  // The loop goes through the braces from left to right, so the order in the list is the order in
  // the record.
  for (double* v : {&o.circumference, &o.width, &o.startX}) *v = r.f64();
  o.mode = static_cast<_EOutputMode>(r.i32());
  for (double* v : {&o.speed, &o.focus, &o.power, &o.depth, &o.pulse}) *v = r.f64();
  o.engraving = static_cast<_EEngravingMode>(r.i32());
  o.printMedium = static_cast<_EPrintMedium>(r.i32());
  o.thickness = r.f64();
  o.medium = r.text();
  o.preProcessing = static_cast<_EProductionPreProcessing>(r.i32());
  for (double& v : o.flexo) v = r.f64();
}

// Goes on with the same reader where readOutputFields stopped. The widths matter as much as the
// order: approved is a u8, mesh a u16, and the two dot sizes are f32 where the other measures are
// f64.
void readRasterFields(JobReader& r, OutputRecord& o) {
  o.graph = r.shorts();
  o.graphMode = static_cast<_ERasterGraphMode>(r.i32());
  o.spline = r.pointTable();
  o.rasterMode = static_cast<_ERasterMode>(r.i32());
  o.correction = static_cast<_ERasterCorr>(r.i32());
  for (double* v : {&o.rasterSize, &o.angle, &o.level, &o.hres, &o.vres}) *v = r.f64();
  o.approved = static_cast<char>(r.u8());
  o.screenType = static_cast<_EScreenType>(r.i32());
  o.mesh = r.u16();
  o.dotFile = r.text();
  o.formFactor = r.f64();
  o.minDot = r.f32();
  o.maxDot = r.f32();
}

// The kind of device decides which values are passed on: the repeats and the pulse length only for
// Endless, the height and the Y start only for NoneEndless. For any other kind these four are not
// set here.
void applyDevice(IScreenInfo* to, unsigned short s, const OutputRecord& o) {
  VEYRA_CHECK(to->SetProductionNameAndDevice(s, o.device, o.customer, o.calibration), to);
  VEYRA_CHECK(to->SetOutputable(s, 1), to);
  VEYRA_CHECK(to->SetOutputMode(s, o.mode), to);
  VEYRA_CHECK(to->SetOutputCircumference(s, o.circumference), to);
  if (o.device == TypeOfOutputDevice_Endless) {
    VEYRA_CHECK(to->SetOutputRepeatsInCircumference(s, o.repeats), to);
    VEYRA_CHECK(to->SetOutputPulsLength(s, o.pulse), to);
  } else if (o.device == TypeOfOutputDevice_NoneEndless) {
    VEYRA_CHECK(to->SetOutputHeight(s, o.height), to);
    VEYRA_CHECK(to->SetOutputStartPositionY(s, o.startY), to);
  }
  VEYRA_CHECK(to->SetOutputRepeatWidth(s, o.repeatWidth), to);
  VEYRA_CHECK(to->SetOutputRepeatHeight(s, o.repeatHeight), to);
  VEYRA_CHECK(to->SetOutputDrop(s, o.drop), to);
  VEYRA_CHECK(to->SetOutputStart(s, o.start), to);
  VEYRA_CHECK(to->SetOutputWidth(s, o.width), to);
  VEYRA_CHECK(to->SetOutputStartPositionX(s, o.startX), to);
  VEYRA_CHECK(to->SetOutputSpeed(s, o.speed), to);
  VEYRA_CHECK(to->SetOutputFocus(s, o.focus), to);
  VEYRA_CHECK(to->SetOutputPower(s, o.power), to);
  VEYRA_CHECK(to->SetOutputEngravingDepth(s, static_cast<float>(o.depth)), to);
  VEYRA_CHECK(to->SetOutputEngravingMode(s, o.engraving), to);
  VEYRA_CHECK(to->SetOutputPrintMedium(s, o.printMedium), to);
  VEYRA_CHECK(to->SetOutputMediumType(s, o.medium, o.thickness), to);
  VEYRA_CHECK(to->SetProductionPreProcessing(s, o.preProcessing), to);
  // A distortion below 100 is the old form, which every reader of the stored values takes plus
  // 100: the screen holds what its file and a redo give back.
  const auto f = [&](int i) {
    // Only values 4 and 5 are distortions: 2.5 becomes 102.5 and 0 becomes 100, while 100 and
    // above stay as they are. Values 0 to 3 pass unchanged, however small.
    const double v = o.flexo[i];
    return static_cast<float>(i >= 4 && v < 100 ? v + 100 : v);
  };
  VEYRA_CHECK(to->SetOutputFlexoParameter(s, f(0), f(1), f(2), f(3), f(4), f(5)), to);
}

// Takes the record by value: the action holds it as const, and the copy gives the setters tables
// that are not const. Whatever happens to them stays within this one screen.
void applyRaster(IScreenInfo* to, unsigned short s, OutputRecord o) {
  VEYRA_CHECK(to->SetRasterGraphMode(s, o.graphMode), to);
  // The count is in points, so six numbers are passed as 3. An empty table goes as count 0 with a
  // null pointer.
  VEYRA_CHECK(to->SetSplinePointsForRaster(s, static_cast<unsigned short>(o.spline.size() / 2),
                                           o.spline.empty() ? nullptr : o.spline.data()),
              to);
  VEYRA_CHECK(to->SetRasterGraph(s, static_cast<int>(o.graph.size()), o.graph.empty() ? nullptr : o.graph.data()), to);
  VEYRA_CHECK(to->SetRasterParameter(s, o.angle, o.rasterSize, o.rasterMode, o.correction, o.level), to);
  VEYRA_CHECK(to->SetExtendedRasterParameter(s, static_cast<float>(o.formFactor), o.dotFile), to);
  VEYRA_CHECK(to->SetDotSize(s, o.minDot, o.maxDot), to);
  VEYRA_CHECK(to->SetOutputHRes(s, o.hres), to);
  VEYRA_CHECK(to->SetOutputVRes(s, o.vres), to);
  VEYRA_CHECK(to->SetPPApproved(s, o.approved), to);
  VEYRA_CHECK(to->SetScreen(s, o.screenType, o.mesh), to);
}

// A design whose job size follows its output data takes the size the screens now agree on;
// when they do not agree, the size becomes variable.
void followOutputData(IPattern* d) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(d->GetRawData(raw.ReleaseAndGetAddressOf()), d);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  _EJobSizeMode mode = JobSizeMode_None;
  VEYRA_CHECK(raw->GetJobSizeMode(&mode), raw.Get());
  // In the other modes the job size does not depend on the screens and is left alone.
  if (mode != JobSizeMode_UseOutputData) return;
  double x = 0, y = 0, width = 0, height = 0;
  if (CheckOutputData(d, 1, &x, &y, &width, &height))
    VEYRA_CHECK(raw->SetJobSize(x, y, width, height), raw.Get());
  else
    VEYRA_CHECK(raw->SetJobSizeMode(JobSizeMode_Variable), raw.Get());
}

}  // namespace

// Reads the whole record at once and moves it into the action, which therefore needs no reader
// later and can run again with the same values.
JobAction ReadOutputJob(JobReader& r, bool package) {
  const unsigned short nr = r.u16();
  OutputRecord record;
  readOutputFields(r, record);
  readRasterFields(r, record);
  return [nr, package, record = std::move(record)](IPattern* d) {
    // Looked up when the action runs, so the targets are the screens the design has then, not
    // those at the time of reading.
    const std::vector<unsigned short> targets = TargetScreens(d, nr, package);
    const ComPtr<IScreenInfo> info = screens(d);
    for (const unsigned short t : targets) {
      applyDevice(info.Get(), t, record);
      applyRaster(info.Get(), t, record);
    }
    ComPtr<IObserving> observing;
    VEYRA_CHECK(queryInterface(d, observing.ReleaseAndGetAddressOf()), d);
    // One event stands for all the targets and goes out after the last of them has its values.
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_BrevannicChanged, nullptr, 0), observing.Get());
    // Has to follow the loop, because it compares the output data that the loop has just written.
    followOutputData(d);
  };
}

}  // namespace veyra::colorinfo
