/*
 * Moves calibration data between the published database and a screen, and compares the two.
 * CalibratorSource turns the database's COM calls into the plain structs that the screen side
 * works on, so takeOverCalibration, calibrateCurrentGraph and checkCalibration see only a
 * CalibrationSource, which may be null. Taking over writes into the screen's values and its
 * current output parameter set; checking gathers the same values back out of them and sends them
 * to the database for validity bits. Both directions share one graph rule: shade 0 is 0, and the
 * curve starts at shade 1.
 */
#include "production_calibration.h"

#include <algorithm>
#include <atomic>

#include "document/designdata/error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

namespace {

// Bits of CalibrationOutput::detailsFlags. Each one says that the calibration supplies that value;
// takeOverCalibration leaves the set's own value alone where the bit is clear. For example, 0x0A
// is 0x02 | 0x08, so only speed and power are copied.
constexpr unsigned kCircumference = 0x20, kOutputMode = 0x01, kSpeed = 0x02, kFocus = 0x04, kPower = 0x08,
                   kDepth = 0x80, kPulseLength = 0x10;

// The combined mode counts as rasterizing here and as dot generating in dotGenerates, so
// takeOverCalibration copies both the raster values and the flexo values for it.
bool rasterizes(_EProductionPreProcessing p) {
  return p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate;
}
bool dotGenerates(_EProductionPreProcessing p) {
  return p == ProductionPreProcessing_DotGenerate || p == ProductionPreProcessing_Rasterize_DotGenerate;
}

struct TaskFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
using TaskArray = std::unique_ptr<unsigned short, TaskFree>;

}  // namespace

// --- the published calibration database ---

CalibratorSource::CalibratorSource(ComPtr<ICalibrator> calibrator) : c_(std::move(calibrator)) {
  // The database is required here once, so the other methods use c_ without testing it.
  // publishedCalibrations tests for null first and builds no source in that case.
  VEYRA_REQUIRE_IN(c_.Get());
}

CalibrationOutput CalibratorSource::output(const QString& customer, const QString& name) {
  CalibrationOutput o;
  _ETypeOfOutputDevice device = TypeOfOutputDevice_NoneEndless;
  char approved = 0, useParameter = 0;
  // The call writes floats while the struct holds doubles, so these values arrive in locals and
  // are widened after the check. A failed call throws before that, and no half-filled result gets
  // out.
  float width = 0, height = 0, begin = 0, beginY = 0, circumference = 0, speed = 0, focus = 0, power = 0, depth = 0,
        pulse = 0, thickness = 0;
  VEYRA_CHECK(c_->GetOutputPropertiesOfCalibration(
                  customer, name, &o.screenType, &device, &o.deviceName, &o.mesh, &o.hres, &o.vres, &approved,
                  &useParameter, &width, &height, &begin, &beginY, &circumference, &o.outputMode, &speed, &focus,
                  &power, &depth, &pulse, &o.flexo[0], &o.flexo[1], &o.flexo[2], &o.flexo[3], &o.flexo[4], &o.flexo[5],
                  &o.detailsFlags, &o.printMaterial, &thickness, &o.engravingMode, &o.printMedium, &o.preProcessing),
              c_.Get());
  // Every kind other than the non-endless one becomes 1, the 0 or 1 code that the screen uses for
  // its device.
  o.device = device == TypeOfOutputDevice_NoneEndless ? 0 : 1;
  o.approved = approved != 0;
  o.useOutputParameter = useParameter != 0;
  o.width = width;
  o.height = height;
  o.begin = begin;
  o.beginY = beginY;
  o.circumference = circumference;
  o.speed = speed;
  o.focus = focus;
  o.power = power;
  o.depth = depth;
  o.pulseLength = pulse;
  o.thickness = thickness;
  return o;
}

CalibrationRaster CalibratorSource::raster(const QString& customer, const QString& name) {
  CalibrationRaster r;
  float angle = 0, size = 0, level = 0;
  unsigned char minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  unsigned short* curve = nullptr;
  unsigned short* spline = nullptr;
  unsigned int curveCount = 0, maxValue = 0, splinePairs = 0;
  const HRESULT hr = c_->GetRasterPropertiesOfCalibration(
      customer, name, &angle, &size, &r.mode, &r.correction, &level, &r.formFactor, &r.dotFile, &minDev, &maxDev,
      &minDen, &maxDen, &curve, &curveCount, &maxValue, &splinePairs, &spline, &r.graphPreset);
  // The arrays get their owners before the result is checked. VEYRA_CHECK can throw, and blocks
  // handed out by a failing call would leak if the two lines changed places.
  const TaskArray ownCurve(curve), ownSpline(spline);
  VEYRA_CHECK(hr, c_.Get());
  r.angle = angle;
  r.size = size;
  r.level = level;
  r.minDeviation = minDev;
  r.maxDeviation = maxDev;
  r.minDensity = minDen;
  r.maxDensity = maxDen;
  if (curve) r.curve.assign(curve, curve + curveCount);
  // The spline is counted in pairs but stored flat: 4 pairs give 8 values. Widening before the
  // multiplication keeps the product from wrapping in 32 bits.
  if (spline) r.spline.assign(spline, spline + 2 * std::size_t(splinePairs));
  r.maxCurveValue = int(maxValue);
  return r;
}

std::uint64_t CalibratorSource::validityFlags(const ScreenCalibrationData& d) {
  // The data is const, so the call gets a copy it can point into. An empty graph is passed as a
  // null pointer with length 0.
  std::vector<unsigned short> graph(d.graph.begin(), d.graph.end());
  // Clamping keeps a value outside the byte range at the nearest end. A plain cast would wrap
  // instead, turning 300 into 44 rather than 255.
  auto byte = [](int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); };
  unsigned long long flags = 0;
  // The screen hands over what it holds: no description or device name, no densities, and
  // the output sizes as zero; its own device-details word is 1.
  VEYRA_CHECK(
      c_->GetValidityFlags(d.customer, d.name, QString(), d.screenType, _ETypeOfOutputDevice(d.device), QString(),
                           d.mesh, float(d.rasterAngle), float(d.rasterSize), d.rasterMode, d.rasterCorrection,
                           float(d.rasterLevel), d.formFactor, d.dotFile, d.hres, d.vres, d.approved ? 1 : 0,
                           byte(d.minDeviation), byte(d.maxDeviation), 0, 0, graph.empty() ? nullptr : graph.data(),
                           unsigned(graph.size()), 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, d.outputMode, float(d.speed),
                           float(d.focus), float(d.power), float(d.depth), float(d.pulseLength), d.flexo[0], d.flexo[1],
                           d.flexo[2], d.flexo[3], d.flexo[4], d.flexo[5], 1, d.printMaterial, float(d.thickness),
                           d.engravingMode, d.printMedium, &flags, d.preProcessing, d.resolutionForSize, 0, 0),
      c_.Get());
  return flags;
}

double CalibratorSource::interpolatedDepth(const QString& material, double speed, double circumference,
                                           double resolution, double power) {
  // The material store is asked of the calibrator object at each call, not in the constructor. A
  // database without that interface therefore still serves calibrations and validity checks; only
  // the depth fails, and derivedEngravingDepth catches that.
  ComPtr<IDovovIdazurator> store;
  VEYRA_CHECK(queryInterface(c_.Get(), store.ReleaseAndGetAddressOf()), c_.Get());
  double depth = 0;
  VEYRA_CHECK(store->GetInterpolatedDepthforMaterialAtPower(material, speed, 1.0, circumference, 1.0, resolution, 1.0,
                                                            power, &depth),
              store.Get());
  return depth;
}

std::shared_ptr<CalibrationSource> publishedCalibrations() {
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  if (!calibrator) return nullptr;
  return std::make_shared<CalibratorSource>(std::move(calibrator));
}

std::optional<OutputDeviceInfo> selectedOutputDevice() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) return std::nullopt;
  // A device that cannot be had or asked counts as none: a design still opens, unchecked
  // against it, and the log says why once a session (every screen of every design asks).
  auto unavailable = [](HRESULT hr) {
    // The exchange returns the old value, so only the first caller sees false and writes the
    // warning, even when several threads ask at once.
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
      VEYRA_LOG(veyra::LogLevel::Warning,
                QStringLiteral("Warning: The output device in use cannot tell its kind (0x%1); screens are not "
                               "checked against it.")
                    .arg(static_cast<unsigned int>(hr), 8, 16, QLatin1Char('0')));
    return std::nullopt;
  };
  ComPtr<ICAMDeviceForCAD> device;
  if (const HRESULT hr = modules->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf()); FAILED(hr))
    return unavailable(hr);
  // No device installed: nothing to check against, and nothing wrong.
  if (!device) return std::nullopt;
  // Prepared as the devices expect; each completes what it knows.
  _SystemInfo info;
  // These fields are set before the device is asked, so a device that does not touch one of them
  // is taken to support it. The on-the-fly rastering answer later selects the resolution that
  // gather hands over.
  info.boSupportsCombinedModes = 1;
  info.boSupportsInvert = 1;
  info.boSupportsOnFlyRastering = 1;
  if (const HRESULT hr = device->GetSystemInfo(&info); FAILED(hr)) return unavailable(hr);
  return OutputDeviceInfo{int(info.eTypeOfOutput), info.boSupportsOnFlyRastering != 0};
}

// --- the screen's side ---

std::vector<std::uint16_t> graphFromCurve(const std::vector<std::uint16_t>& curve, int shades) {
  // The result has one entry per shade, and a negative number of shades gives an empty graph. With
  // fewer than 2 shades or an empty curve the entries stay 0.
  std::vector<std::uint16_t> g(std::size_t(std::max(shades, 0)), 0);
  if (shades < 2 || curve.empty()) return g;
  if (shades == 2) {
    // The index is limited to the curve's end, so a curve of 100 values gives its entry 99.
    g[1] = curve[std::min<std::size_t>(254, curve.size() - 1)];
    return g;
  }
  std::uint16_t last = 0;
  // The graph runs one entry behind the curve. With the curve 10, 20, 30 and 6 shades the result
  // is 0, 10, 20, 30, 30, 30; with 256 shades the last entry is curve entry 254.
  for (std::size_t i = 1; i < g.size(); ++i) {
    if (i - 1 < curve.size()) last = curve[i - 1];
    g[i] = last;
  }
  return g;
}

// Without a source the screen stays as it is. A calibration that does not exist throws from
// output(), before the first value of the screen is changed.
void takeOverCalibration(CScreenInfo& screen, CalibrationSource* source, const QString& customer, const QString& name) {
  if (!source) return;
  const CalibrationOutput o = source->output(customer, name);
  CScreenInfo::Values& v = screen.values();
  v.screenType = o.screenType;
  // The device kind is set before the current set is fetched and before the GetTypeOfDevice tests
  // below, which decide whether height, vertical start and pulse length are taken over.
  screen.SetTypeOfDeviceOnly(o.device);
  v.preProcessing = o.preProcessing;
  CalibrationRaster r = source->raster(customer, name);
  if (r.curve.size() != 255)
    VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Wrong graph size in the calibration data bank !"));
  COutputParamRecord& set = screen.requireCurrent();
  OutputParamValues& p = set.values();
  p.outputable = 1;
  v.mesh = o.mesh;
  // The flag is stored inverted: 0 means approved. gather turns it back when it builds the data
  // for the check.
  v.ppApproved = o.approved ? 0 : 1;
  v.productionName = name;
  v.productionCustomer = customer;
  v.mismatchName.clear();
  set.setPrintMedium(o.printMedium);
  set.setMediumType(o.printMaterial, o.thickness);
  p.engravingMode = o.engravingMode;
  if (o.useOutputParameter) {
    p.width = o.width;
    p.startX = o.begin;
    // Height and vertical start are taken over for a non-endless device only; an endless one keeps
    // those of its set.
    if (screen.GetTypeOfDevice() == 0) {
      p.height = o.height;
      p.startY = o.beginY;
    }
  }
  if (rasterizes(v.preProcessing)) {
    p.hres = o.hres;
    p.vres = o.vres;
    set.setRasterParameter(r.angle, r.size, r.mode, r.correction, r.level);
    p.formFactor = r.formFactor;
    p.dotFile = r.dotFile;
    p.minDot = float(r.minDeviation);
    p.maxDot = float(r.maxDeviation);
    // The graph is built for the screen's own number of shades, so a curve of unusual length,
    // warned about above, still fills each entry.
    const std::vector<std::uint16_t> g = graphFromCurve(r.curve, screen.GetNrOfShades());
    set.setRasterGraph(int(g.size()), g.data(), screen.GetNrOfShades());
  }
  if (dotGenerates(v.preProcessing)) std::copy(o.flexo, o.flexo + 6, p.flexo);
  if (o.detailsFlags & kCircumference) p.circumference = o.circumference;
  if (o.detailsFlags & kOutputMode) p.outputMode = o.outputMode;
  if (o.detailsFlags & kSpeed) p.speed = o.speed;
  if (o.detailsFlags & kFocus) set.setFocus(o.focus);
  if (o.detailsFlags & kPower) p.power = o.power;
  if (o.detailsFlags & kDepth) p.engravingDepth = float(o.depth);
  if ((o.detailsFlags & kPulseLength) && screen.GetTypeOfDevice() == 1) set.setPulseLength(o.pulseLength);
}

void calibrateCurrentGraph(CScreenInfo& screen, CalibrationSource* source) {
  // With no current set nothing is touched, not even the status. Without a source the set gets the
  // default graph and the status also stays as it was.
  COutputParamRecord* set = screen.current();
  if (!set) return;
  const int shades = screen.GetNrOfShades();
  if (!source) return set->setDefaultRasterGraph(shades);
  // The status is set to correct first and replaced below if the calibration turns out not to
  // exist, so an earlier not-found status does not survive a successful load.
  screen.values().ppStatus = PPStatus_Correct;
  if (!veyra::tolerating(err::CalibrationNotFound, [&] {
        const CalibrationRaster r = source->raster(screen.values().productionCustomer, screen.values().productionName);
        const std::vector<std::uint16_t> g = graphFromCurve(r.curve, shades);
        set->setRasterGraph(shades, g.data(), shades);
      })) {
    screen.values().ppStatus = PPStatus_NotFound;
    set->setDefaultRasterGraph(shades);
  }
}

namespace {

// Builds the reverse of takeOverCalibration: the same fields, read from the screen and its current
// set, in the form that validityFlags passes on.
ScreenCalibrationData gather(CScreenInfo& screen, const OutputDeviceInfo& device) {
  const CScreenInfo::Values& v = screen.values();
  const COutputParamRecord& set = screen.requireCurrent();
  const OutputParamValues& p = set.values();
  ScreenCalibrationData d;
  d.customer = v.productionCustomer;
  d.name = v.productionName;
  d.screenType = v.screenType;
  d.device = screen.GetTypeOfDevice();
  d.mesh = std::uint16_t(v.mesh);
  d.rasterAngle = p.rasterAngle;
  d.rasterSize = p.rasterSize;
  d.rasterMode = p.rasterMode;
  d.rasterCorrection = p.rasterCorrection;
  d.rasterLevel = p.rasterLevel;
  d.formFactor = p.formFactor;
  d.dotFile = p.dotFile;
  d.hres = float(p.hres);
  d.vres = float(p.vres);
  d.approved = v.ppApproved == 0;
  d.minDeviation = int(p.minDot);
  d.maxDeviation = int(p.maxDot);
  // Shade 0 is dropped, which undoes the shift made by graphFromCurve: a graph of 256 entries is
  // sent as 255 values.
  if (p.graph.size() > 1) d.graph.assign(p.graph.begin() + 1, p.graph.end());
  d.outputMode = p.outputMode;
  d.speed = p.speed;
  d.focus = p.focus;
  d.power = p.power;
  // With a null source this returns the depth as set. checkCalibration then replaces it with the
  // derived one.
  d.depth = derivedEngravingDepth(screen, nullptr);
  d.pulseLength = screen.GetTypeOfDevice() == 1 ? p.pulseLength : 0;
  std::copy(p.flexo, p.flexo + 6, d.flexo);
  d.printMaterial = p.medium;
  d.thickness = p.thickness;
  d.engravingMode = p.engravingMode;
  d.printMedium = p.printMedium;
  d.preProcessing = v.preProcessing;
  // The output resolution counts only if the screen is rasterized and the device can do that on
  // the fly; otherwise it is the screen's own resolution.
  d.resolutionForSize = rasterizes(v.preProcessing) && device.supportsOnFlyRastering ? p.hres : screen.resX();
  return d;
}

}  // namespace

std::uint64_t checkCalibration(CScreenInfo& screen, CalibrationSource* source,
                               const std::optional<OutputDeviceInfo>& device, bool afterLoad) {
  // A result of 0 does not by itself mean a match. It is also returned for screen 0, for a screen
  // without a calibration name, without a device or source, and for a calibration that does not
  // exist.
  if (screen.GetScreenNr() == 0) return 0;
  CScreenInfo::Values& v = screen.values();
  if (v.productionName.isEmpty()) {
    v.ppStatus = PPStatus_NotFound;
    return 0;
  }
  if (!device) return 0;
  // A device of type 2 handles both kinds, so it matches any screen. Otherwise 0 must meet 0 and 1
  // must meet 1.
  if (device->typeOfOutput != 2 && device->typeOfOutput != screen.GetTypeOfDevice()) {
    v.ppStatus = PPStatus_DeviceMismatch;
    // All 64 bits are set here without masking. The masked result below can't reach this value, so
    // a caller can tell the two apart.
    return ~std::uint64_t(0);
  }
  if (!source) return 0;
  std::uint64_t flags = 0;
  if (!veyra::tolerating(err::CalibrationNotFound, [&] {
        ScreenCalibrationData d = gather(screen, *device);
        d.depth = derivedEngravingDepth(screen, source);
        flags = source->validityFlags(d);
      })) {
    v.ppStatus = PPStatus_NotFound;
    return 0;
  }
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // Bits outside the mask do not count as a difference: flags of 0x15 leave 0x01, and flags of
  // 0x14 leave 0.
  const std::uint64_t masked = flags & ((std::uint64_t(kValidityMaskHigh) << 32) | kValidityMaskLow);
  if (afterLoad && masked) {
    v.ppStatus = PPStatus_DataMismatch;
    v.mismatchName = v.productionName;
  }
  return masked;
}

float derivedEngravingDepth(CScreenInfo& screen, CalibrationSource* source) {
  COutputParamRecord& set = screen.requireCurrent();
  const float depth = set.values().engravingDepth;
  // A depth of 0 is returned as it is and is not derived, even for a sleeve.
  if (depth == 0.0f || !source) return depth;
  try {
    const OutputParamValues& p = set.values();
    if (p.printMedium != PrintMedium_Sleeve && p.printMedium != PrintMedium_SleeveOnPlate) return depth;
    const double resolution = rasterizes(screen.values().preProcessing) ? p.hres : screen.resX();
    const float derived = float(source->interpolatedDepth(p.medium, p.speed, p.circumference, resolution, p.power));
    // The derived depth replaces the one in the set, so this function changes the screen although
    // it reads like a query. The next call starts from the stored result.
    set.values().engravingDepth = derived;
    return derived;
  } catch (const CVeyraException&) {
    return depth;  // the depth as set stands
  }
}

}  // namespace veyra::designdata
