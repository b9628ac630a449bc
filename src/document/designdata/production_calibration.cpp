/*
 * Reads production calibrations from the system database, carries them into a screen's current
 * output record and later checks whether the screen still agrees with them. Taking over copies
 * settings, raster values and graph, and stores the customer and name by which the later calls
 * look the calibration up again. Recalibrating renews only the graph, while checking gathers the
 * screen's values and asks the source for mismatch flags. A missing calibration is the error
 * CalibrationNotFound: it leaves the take-over as an exception, but the other two turn it into the
 * status PPStatus_NotFound.
 */
#include "production_calibration.h"

#include <algorithm>

#include "document/designdata/error_numbers.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra::designdata {

namespace {

// Bits of the calibration's details flags. A value is taken over only when its bit is set: 0x22
// brings circumference and speed and leaves the others as the screen has them.
constexpr unsigned kCircumference = 0x20, kOutputMode = 0x01, kSpeed = 0x02, kFocus = 0x04, kPower = 0x08,
                   kDepth = 0x80, kPulseLength = 0x10;

bool rasterizes(_EProductionPreProcessing p) {
  return p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate;
}
bool dotGenerates(_EProductionPreProcessing p) {
  return p == ProductionPreProcessing_DotGenerate || p == ProductionPreProcessing_Rasterize_DotGenerate;
}

// One open result of the record set, closed when it goes.
class Query {
 public:
  // Parameters are added before the statement opens and in the order of its question marks.
  Query(IVeyraDBRecSet* rs, const QString& sql, std::initializer_list<QVariant> params) : rs_(rs) {
    for (const QVariant& p : params) VEYRA_CHECK(rs_->AddParameter(p), rs_);
    VEYRA_CHECK(rs_->Open(sql, 3, 1, 1), rs_);
  }
  ~Query() { rs_->Close(); }
  // A copy would close the same result twice.
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool atEnd() {
    // Starts as ended, so a call that leaves it unwritten stops the loops instead of keeping them
    // running.
    long eof = 1;
    VEYRA_CHECK(rs_->IsEOF(&eof), rs_);
    return eof != 0;
  }
  void next() { VEYRA_CHECK(rs_->MoveNext(), rs_); }
  QVariant operator[](const char* column) {
    QVariant v;
    VEYRA_CHECK(rs_->GetField(QString::fromLatin1(column), &v), rs_);
    return v;
  }

 private:
  IVeyraDBRecSet* rs_;
};

// One number per row, in the order the statement sorts them. Values outside 16 bits are held at
// the ends: 70000 becomes 65535, where a plain cast would give 4464.
std::vector<std::uint16_t> values(IVeyraDBRecSet* rs, const QString& sql, long long id, const char* column) {
  std::vector<std::uint16_t> out;
  Query q(rs, sql, {id});
  for (; !q.atEnd(); q.next()) out.push_back(std::uint16_t(std::clamp(q[column].toLongLong(), 0LL, 65535LL)));
  return out;
}

}  // namespace

// --- the system database ---

DbCalibrationSource::DbCalibrationSource(IVeyraDBRecSet* records) : rs_(records) { VEYRA_REQUIRE_IN(records); }

// If several processes share customer and name, the lowest id wins, so repeated calls agree. No
// match throws the error number that calibrateCurrentGraph and checkCalibration catch.
long long DbCalibrationSource::processId(const QString& customer, const QString& name) {
  Query q(rs_,
          QStringLiteral("SELECT p.id AS id FROM prod_processes p JOIN customers c ON c.customer_id = p.customer_id "
                         "WHERE c.customer_name = ? AND p.name = ? ORDER BY p.id"),
          {customer, name});
  if (q.atEnd()) VEYRA_THROW(err::CalibrationNotFound);
  return q["id"].toLongLong();
}

CalibrationOutput DbCalibrationSource::output(const QString& customer, const QString& name) {
  const long long id = processId(customer, name);
  Query q(rs_, QStringLiteral("SELECT * FROM prod_processes WHERE id = ?"), {id});
  CalibrationOutput o;
  o.screenType = _EScreenType(q["screen_type"].toInt());
  // A number above 1 reads as device 1 and a negative one as device 0.
  o.device = std::clamp(q["output_device"].toInt(), 0, 1);
  o.deviceName = q["device_name"].toString();
  o.mesh = std::uint16_t(std::clamp(q["mesh"].toInt(), 0, 65535));
  o.hres = q["hres"].toFloat();
  o.vres = q["vres"].toFloat();
  o.approved = q["approved"].toBool();
  o.useOutputParameter = q["output_use_parameter"].toBool();
  o.width = q["output_width"].toDouble();
  o.height = q["output_height"].toDouble();
  o.begin = q["output_begin"].toDouble();
  o.beginY = q["output_begin_y"].toDouble();
  o.circumference = q["output_circum"].toDouble();
  o.outputMode = _EOutputMode(q["output_mode"].toInt());
  o.speed = q["output_speed"].toDouble();
  o.focus = q["output_focus"].toDouble();
  o.power = q["output_power"].toDouble();
  o.depth = q["output_depth"].toDouble();
  // The column is looked up by exactly this spelling, so it cannot be changed here alone.
  o.pulseLength = q["output_pulse_lenght"].toDouble();
  // The order fixes the index in the flexo array: 0 depth, 1 first step, 2 plateau, 3 angle, 4 and
  // 5 the distortions. takeOverCalibration copies the six by index into the output record.
  const char* flexo[] = {"output_flexo_depth",   "output_flexo_firststep",  "output_flexo_plateau",
                         "output_flexo_angle",   "output_flexo_distort_x", "output_flexo_distort_y"};
  for (int i = 0; i < 6; ++i) o.flexo[i] = q[flexo[i]].toFloat();
  o.detailsFlags = q["output_device_details_flags"].toUInt();
  o.printMaterial = q["output_printmaterial"].toString();
  o.thickness = q["output_thickness"].toDouble();
  o.engravingMode = _EEngravingMode(q["output_engrave_mode"].toInt());
  o.printMedium = _EPrintMedium(q["output_printmedium"].toInt());
  o.preProcessing = _EProductionPreProcessing(std::clamp(q["preprocessing_mode"].toInt(), 0, 3));
  return o;
}

CalibrationRaster DbCalibrationSource::raster(const QString& customer, const QString& name) {
  const long long id = processId(customer, name);
  CalibrationRaster r;
  {
    Query q(rs_, QStringLiteral("SELECT * FROM prod_processes WHERE id = ?"), {id});
    r.angle = q["raster_angle"].toDouble();
    r.size = q["raster_size"].toDouble();
    r.mode = _ERasterMode(q["raster_mode"].toInt());
    r.correction = _ERasterCorr(q["raster_correction"].toInt());
    r.level = q["raster_level"].toDouble();
    r.formFactor = q["raster_formfactor"].toFloat();
    r.dotFile = q["raster_dotfilename"].toString();
    r.minDeviation = q["min_device"].toDouble();
    r.maxDeviation = q["max_device"].toDouble();
    r.minDensity = q["min_density"].toDouble();
    r.maxDensity = q["max_density"].toDouble();
    r.maxCurveValue = q["graph_max_value"].toInt();
    r.graphPreset = q["graph_preset_name"].toString();
  }
  // The block above has closed its result by now, which frees the one record set for the next
  // statement.
  r.curve = values(rs_, QStringLiteral("SELECT val FROM curve_values WHERE id = ? ORDER BY \"key\""), id, "val");
  {
    // Each row adds two numbers, x then y: the rows 10, 20 and 30, 40 become 10, 20, 30, 40.
    Query q(rs_, QStringLiteral("SELECT x_value, y_value FROM spline_values WHERE id = ? ORDER BY x_value"), {id});
    for (; !q.atEnd(); q.next())
      for (const char* c : {"x_value", "y_value"})
        r.spline.push_back(std::uint16_t(std::clamp(q[c].toLongLong(), 0LL, 65535LL)));
  }
  return r;
}

// Only looks the calibration up, for the error if it is missing. One that is found gives no flags,
// whatever the screen's values are.
std::uint64_t DbCalibrationSource::validityFlags(const ScreenCalibrationData& screen) {
  processId(screen.customer, screen.name);
  return 0;
}

// Throws for all arguments, which makes derivedEngravingDepth keep the depth as set.
double DbCalibrationSource::interpolatedDepth(const QString&, double, double, double, double) {
  VEYRA_THROW(err::CalibrationNotFound);
}

// --- the screen's side ---

std::vector<std::uint16_t> graphFromCurve(const std::vector<std::uint16_t>& curve, int shades) {
  // Entry 0 stays 0 and entry i takes curve value i - 1, so 255 values fill 256 shades. With 4096
  // shades the last value repeats from entry 256 on. An empty curve leaves zeros, a negative shade
  // count an empty graph.
  std::vector<std::uint16_t> g(std::size_t(std::max(shades, 0)), 0);
  if (shades < 2 || curve.empty()) return g;
  if (shades == 2) {
    // With two shades, entry 1 is the curve's 255th value, or its last one when the curve is
    // shorter.
    g[1] = curve[std::min<std::size_t>(254, curve.size() - 1)];
    return g;
  }
  std::uint16_t last = 0;
  for (std::size_t i = 1; i < g.size(); ++i) {
    if (i - 1 < curve.size()) last = curve[i - 1];
    g[i] = last;
  }
  return g;
}

void takeOverCalibration(CScreenInfo& screen, CalibrationSource* source, const QString& customer,
                         const QString& name) {
  if (!source) return;
  // Read before the screen is touched, so a calibration that does not exist throws and leaves the
  // screen as it was.
  const CalibrationOutput o = source->output(customer, name);
  CScreenInfo::Values& v = screen.values();
  v.screenType = o.screenType;
  // Set before the device tests further down, which have to go by the calibration's device.
  screen.SetTypeOfDeviceOnly(o.device);
  v.preProcessing = o.preProcessing;
  CalibrationRaster r = source->raster(customer, name);
  // 255 values are the 256 shades without shade 0. Another length is only logged, since
  // graphFromCurve cuts or fills the curve.
  if (r.curve.size() != 255)
    VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Wrong graph size in the calibration data bank !"));
  COutputParamRecord& set = screen.requireCurrent();
  OutputParamValues& p = set.values();
  p.outputable = 1;
  v.mesh = o.mesh;
  // The screen's flag runs the other way round: 0 means approved. gather turns it back.
  v.ppApproved = o.approved ? 0 : 1;
  v.productionName = name;
  v.productionCustomer = customer;
  // The name noted by an earlier failed check no longer applies to the new calibration.
  v.mismatchName.clear();
  // The medium has to be set before its type, because setMediumType goes by it when it keeps or
  // drops the thickness.
  set.setPrintMedium(o.printMedium);
  set.setMediumType(o.printMaterial, o.thickness);
  p.engravingMode = o.engravingMode;
  if (o.useOutputParameter) {
    p.width = o.width;
    p.startX = o.begin;
    // Only device type 0 takes height and vertical start from the calibration. For type 1 the
    // record keeps its own.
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
    const std::vector<std::uint16_t> g = graphFromCurve(r.curve, screen.GetNrOfShades());
    set.setRasterGraph(int(g.size()), g.data(), screen.GetNrOfShades());
  }
  if (dotGenerates(v.preProcessing)) std::copy(o.flexo, o.flexo + 6, p.flexo);
  if (o.detailsFlags & kCircumference) p.circumference = o.circumference;
  if (o.detailsFlags & kOutputMode) p.outputMode = o.outputMode;
  if (o.detailsFlags & kSpeed) p.speed = o.speed;
  // Goes through the setter because it raises a focus that is too low, 10 to 15 on a plot record.
  if (o.detailsFlags & kFocus) set.setFocus(o.focus);
  if (o.detailsFlags & kPower) p.power = o.power;
  if (o.detailsFlags & kDepth) p.engravingDepth = float(o.depth);
  // setPulseLength throws on a plot record, so a set bit alone is not enough to call it.
  if ((o.detailsFlags & kPulseLength) && screen.GetTypeOfDevice() == 1) set.setPulseLength(o.pulseLength);
}

void calibrateCurrentGraph(CScreenInfo& screen, CalibrationSource* source) {
  COutputParamRecord* set = screen.current();
  if (!set) return;
  const int shades = screen.GetNrOfShades();
  // Without a source the graph falls back to the default and the status stays as it is.
  if (!source) return set->setDefaultRasterGraph(shades);
  screen.values().ppStatus = PPStatus_Correct;
  try {
    const CalibrationRaster r = source->raster(screen.values().productionCustomer, screen.values().productionName);
    const std::vector<std::uint16_t> g = graphFromCurve(r.curve, shades);
    set->setRasterGraph(shades, g.data(), shades);
  } catch (const CVeyraException& e) {
    // Only a missing calibration is answered with the default graph. Other errors go on to the
    // caller.
    if (e.errNumber() != err::CalibrationNotFound) throw;
    screen.values().ppStatus = PPStatus_NotFound;
    set->setDefaultRasterGraph(shades);
  }
}

namespace {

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
  // Undoes the shift of graphFromCurve: shade 0 is left out, so a graph of 256 entries is compared
  // as 255 values.
  if (p.graph.size() > 1) d.graph.assign(p.graph.begin() + 1, p.graph.end());
  d.outputMode = p.outputMode;
  d.speed = p.speed;
  d.focus = p.focus;
  d.power = p.power;
  // Without a source this is the depth as set. checkCalibration replaces it with the derived one.
  d.depth = derivedEngravingDepth(screen, nullptr);
  d.pulseLength = screen.GetTypeOfDevice() == 1 ? p.pulseLength : 0;
  std::copy(p.flexo, p.flexo + 6, d.flexo);
  d.printMaterial = p.medium;
  d.thickness = p.thickness;
  d.engravingMode = p.engravingMode;
  d.printMedium = p.printMedium;
  d.preProcessing = v.preProcessing;
  // The raster's own resolution counts only when the screen is rasterized and the device can do
  // that during output. Otherwise the size goes by the screen's resolution.
  d.resolutionForSize = rasterizes(v.preProcessing) && device.supportsOnFlyRastering ? p.hres : screen.resX();
  return d;
}

}  // namespace

// Returns the mismatch flags that pass the mask. 0 also comes back when nothing could be compared:
// screen number 0, no production name, no device, no source or no such calibration. The status
// tells some of these apart.
std::uint64_t checkCalibration(CScreenInfo& screen, CalibrationSource* source,
                               const std::optional<OutputDeviceInfo>& device, bool afterLoad) {
  if (screen.GetScreenNr() == 0) return 0;
  CScreenInfo::Values& v = screen.values();
  if (v.productionName.isEmpty()) {
    v.ppStatus = PPStatus_NotFound;
    return 0;
  }
  if (!device) return 0;
  // An output type of 2 fits both device types. For a real difference all 64 bits are returned,
  // without the mask.
  if (device->typeOfOutput != 2 && device->typeOfOutput != screen.GetTypeOfDevice()) {
    v.ppStatus = PPStatus_DeviceMismatch;
    return ~std::uint64_t(0);
  }
  if (!source) return 0;
  std::uint64_t flags = 0;
  try {
    ScreenCalibrationData d = gather(screen, *device);
    d.depth = derivedEngravingDepth(screen, source);
    flags = source->validityFlags(d);
  } catch (const CVeyraException& e) {
    if (e.errNumber() != err::CalibrationNotFound) throw;
    v.ppStatus = PPStatus_NotFound;
    return 0;
  }
  // The two 32-bit masks form one 64-bit mask. Differences outside it are dropped from status and
  // result alike.
  const std::uint64_t masked = flags & ((std::uint64_t(kValidityMaskHigh) << 32) | kValidityMaskLow);
  // Outside a load the flags are returned but the status is left alone.
  if (afterLoad && masked) {
    v.ppStatus = PPStatus_DataMismatch;
    v.mismatchName = v.productionName;
  }
  return masked;
}

// Does more than answer: a derived depth is written into the current record, so checkCalibration
// can change the screen. A depth of 0 stays 0 and is never derived.
float derivedEngravingDepth(CScreenInfo& screen, CalibrationSource* source) {
  COutputParamRecord& set = screen.requireCurrent();
  const float depth = set.values().engravingDepth;
  if (depth == 0.0f || !source) return depth;
  try {
    const OutputParamValues& p = set.values();
    // Only sleeves, with or without a plate, have their depth derived.
    if (p.printMedium != PrintMedium_Sleeve && p.printMedium != PrintMedium_SleeveOnPlate) return depth;
    const double resolution = rasterizes(screen.values().preProcessing) ? p.hres : screen.resX();
    const float derived = float(source->interpolatedDepth(p.medium, p.speed, p.circumference, resolution, p.power));
    set.values().engravingDepth = derived;
    return derived;
  } catch (const CVeyraException&) {
    return depth;  // the depth as set stands
  }
}

}  // namespace veyra::designdata
