// Exporting calibrations into an exchange file and its companion.
#include <QFileInfo>

#include "calibrator_p.h"
#include "curve_store_p.h"
#include "exchange_files_p.h"
#include "exchange_record_p.h"
#include "record_set_p.h"

namespace veyra::calibration {

namespace {

// The version written to the exchange file when the versions table has no row.
constexpr int kNoVersions = 10000;
// The format of the exchange: 360 and 0, written one after the other.
constexpr char kExchangeFormat[] = "3600";

// Only the text goes through exchangeText; the name is written as it is and must already be a
// valid tag. Both arguments are given to one arg call, which replaces in a single pass, so a text
// that itself contains "%1" stays unchanged.
QString element(const char* name, const QString& text) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), exchangeText(text));
}

// Gives "0,128,255" for the values 0, 128 and 255.
QString list(const std::vector<unsigned short>& values) {
  QStringList parts;
  parts.reserve(static_cast<qsizetype>(values.size()));
  for (const unsigned short v : values) parts << QString::number(v);
  return parts.join(QLatin1Char(','));
}

// Line breaks become blanks: CR LF two, a lone LF one, so no character of the text is lost.
QString blankedLineBreaks(QString s) {
  // The length never changes, so the search can go on from i, which now holds a blank. For
  // "A\r\nB" the break is found at 2, and positions 2 and 1 become blanks; a CR without a
  // following LF stays.
  for (qsizetype i = s.indexOf(QLatin1Char('\n')); i >= 0; i = s.indexOf(QLatin1Char('\n'), i)) {
    s[i] = QLatin1Char(' ');
    if (i > 0 && s[i - 1] == QLatin1Char('\r')) s[i - 1] = QLatin1Char(' ');
  }
  return s;
}

}  // namespace

// Takes the highest version_id by reading just the first row of the descending order.
int CCalibrator::exchangeVersion() {
  RecordSet rs;
  rs.open(QStringLiteral("SELECT version_id FROM versions ORDER BY version_id DESC"));
  const int version = rs.isEOF() ? kNoVersions : asInt(rs.field("version_id"));
  rs.close();
  return version;
}

// Collects the record through the class's own getters, so the export sees the values any other
// caller would. Each getter's result goes through VEYRA_CHECK, so a record is returned only when
// they have all succeeded.
ExchangeRecord CCalibrator::exchangeRecord(const QString& customer, const QString& name) {
  ExchangeRecord r;
  ICalibrator* self = this;
  unsigned short* curve = nullptr;
  unsigned short* spline = nullptr;
  unsigned int curveCount = 0, splinePairs = 0, maxValue = 0;
  unsigned char minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  // The getters write through pointers to their own enum and integer types, so these values pass
  // through locals before they are assigned to the record's fields.
  _ERasterMode mode{};
  _ERasterCorr correction{};
  const HRESULT raster = GetRasterPropertiesOfCalibration(
      customer, name, &r.rasterAngle, &r.rasterSize, &mode, &correction, &r.rasterLevel, &r.formFactor, &r.dotFile,
      &minDev, &maxDev, &minDen, &maxDen, &curve, &curveCount, &maxValue, &splinePairs, &spline, &r.graphPreset);
  // Ownership is taken before the result is checked, so the buffers are freed even if the check
  // throws. The raw pointers stay usable until the end of the function.
  const CurveBuffer ownCurve(curve), ownSpline(spline);
  VEYRA_CHECK(raster, self);
  r.rasterMode = mode;
  r.rasterCorrection = correction;
  r.minDev = minDev;
  r.maxDev = maxDev;
  r.minDen = minDen;
  r.maxDen = maxDen;
  r.maxCurveValue = static_cast<int>(maxValue);
  if (curve) r.curve.assign(curve, curve + curveCount);
  // The count is in pairs, so 3 pairs copy 6 values. Widening it first keeps the doubling from
  // overflowing unsigned int where std::size_t is larger.
  if (spline) r.spline.assign(spline, spline + 2 * std::size_t(splinePairs));

  _EScreenType screenType{};
  _ETypeOfOutputDevice device{};
  unsigned short mesh = 0;
  char approved = 0, useParameters = 0;
  _EOutputMode outputMode{};
  unsigned int flags = 0;
  _EEngravingMode engraving{};
  _EPrintMedium medium{};
  _EProductionPreProcessing status{};
  VEYRA_CHECK(GetOutputPropertiesOfCalibration(
                  customer, name, &screenType, &device, &r.deviceName, &mesh, &r.hres, &r.vres, &approved,
                  &useParameters, &r.width, &r.height, &r.begin, &r.beginY, &r.circumference, &outputMode, &r.speed,
                  &r.focus, &r.power, &r.depth, &r.pulse, &r.flexoDepth, &r.flexoFirst, &r.flexoPlateau, &r.flexoAngle,
                  &r.distortX, &r.distortY, &flags, &r.printMaterial, &r.thickness, &engraving, &medium, &status),
              self);
  r.screenType = screenType;
  r.outputDevice = device;
  r.mesh = mesh;
  r.approved = approved;
  r.useParameters = useParameters;
  r.outputMode = outputMode;
  r.detailsFlags = static_cast<int>(flags);
  r.engravingMode = engraving;
  r.printMedium = medium;
  r.preProcessing = status;

  VEYRA_CHECK(GetCMYKPropertiesOfCalibration(customer, name, &r.profileName, &r.profileFileName, &r.cyanCustomer,
                                             &r.cyanCalib, &r.magentaCustomer, &r.magentaCalib, &r.yellowCustomer,
                                             &r.yellowCalib, &r.blackCustomer, &r.blackCalib),
              self);
  char isCmyk = 0;
  VEYRA_CHECK(GetCalibrationIsCMYK(customer, name, &isCmyk), self);
  r.isCmyk = isCmyk ? 1 : 0;
  long readOnly = 0;
  VEYRA_CHECK(GetCalibrationReadOnlyStatus(customer, name, &readOnly), self);
  r.readOnly = readOnly ? 1 : 0;
  VEYRA_CHECK(GetDescriptionOfCalibration(customer, name, &r.description), self);
  // Keeps line feeds out of the description, since the exchange file is written line by line.
  r.description = blankedLineBreaks(r.description);
  return r;
}

// Drives the whole export: it opens the two outputs, writes the frame and the customer blocks, and
// commits only at the end. The arguments choose the extent: a name exports that one calibration, a
// customer alone exports all of its calibrations, and neither exports every customer.
HRESULT CCalibrator::ExportCalibrations(const QString& u_bstrCustomer, const QString& u_bstrName,
                                        const QString& u_bstrFileName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // export_ is the state shared with ExportCalibrationSingle; a non-null pointer means that an
  // export is running.
  if (export_) VEYRA_THROW(CVeyraException::Unexpected);  // one export at a time
  // Read before export_ is set, so a failing query leaves no export behind that would block the
  // next one.
  const int version = exchangeVersion();
  export_ = std::make_unique<ExchangeExport>(u_bstrFileName, companionPath(u_bstrFileName));
  // However the export ends, the object keeps no open file; uncommitted files are dropped.
  struct Reset {
    std::unique_ptr<ExchangeExport>& e;
    // Runs on normal return and on exceptions alike. Without it export_ would stay set after a
    // failure and the test above would refuse every later export.
    ~Reset() { e.reset(); }
  } reset{export_};
  ExchangeOutput& xml = export_->xml;
  xml.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
  xml.line(QStringLiteral("<PCP>"));
  xml.line(element("pcp_version", QString::number(version)));
  xml.line(element("weftorane_version", QLatin1String(kExchangeFormat)));
  // ExportCalibrationSingle takes mutex_ again while this call still holds it, so the mutex must
  // allow the same thread to lock it twice.
  auto customerBlock = [&](const QString& customer, const QStringList& names) {
    xml.line(QStringLiteral("<Customer Name='%1'>").arg(exchangeAttribute(customer)));
    // Each calibration has its own error boundary: one that fails leaves its error record
    // and the export goes on.
    for (const QString& name : names) (void)ExportCalibrationSingle(customer, name, u_bstrFileName);
    xml.line(QStringLiteral("</Customer>"));
  };
  // A failure to list the calibrations is checked here, outside the boundary of a single
  // calibration, and so ends the whole export without a commit.
  auto calibrationsOf = [&](const QString& customer) {
    QStringList names;
    unsigned int n = 0;
    VEYRA_CHECK(GetAllCalibrationsAndCMYKsOfCustomer(customer, &names, &n), static_cast<ICalibrator*>(this));
    return names;
  };
  // The name is tested first, so a given name decides even when the customer is empty.
  if (!u_bstrName.isEmpty()) {
    customerBlock(u_bstrCustomer, {u_bstrName});
  } else if (!u_bstrCustomer.isEmpty()) {
    customerBlock(u_bstrCustomer, calibrationsOf(u_bstrCustomer));
  } else {
    QStringList customers;
    unsigned int n = 0;
    VEYRA_CHECK(GetAllCustomers(&customers, &n), static_cast<ICalibrator*>(this));
    // The names are fetched before customerBlock starts, so a failing list does not leave an
    // opened customer tag behind.
    for (const QString& customer : customers) customerBlock(customer, calibrationsOf(customer));
  }
  xml.line(QStringLiteral("</PCP>"));
  // The companion first: the exchange file in place names only profiles that are there.
  if (export_->bundleExported) export_->profiles.commit();
  // Reached only when nothing above threw; single calibrations that failed do not prevent it.
  xml.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Writes one calibration into the running export. It returns its failure as an HRESULT instead of
// throwing, which lets the loop in ExportCalibrations go on to the next name.
HRESULT CCalibrator::ExportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                             const QString& u_bstrFileName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  if (!export_) VEYRA_THROW(CVeyraException::Unexpected);  // only inside ExportCalibrations
  const ExchangeRecord r = exchangeRecord(u_bstrCustomer, u_bstrName);
  // The block is made whole before it is written, so a calibration that fails writes nothing.
  QStringList block;
  block << QStringLiteral("<Calibration Name='%1'>").arg(exchangeAttribute(u_bstrName))
        << element("customer_name", u_bstrCustomer) << element("calibration_name", u_bstrName);
  for (const Element& e : exchangeElements()) block << element(e.name, elementText(r, e.field));
  // This element holds the path of the companion file, not the profile itself, and is written for
  // calibrations that are not CMYK too.
  block << element("cmyk_profile_blob", companionPath(u_bstrFileName))
        << element("graph_max_value", QString::number(r.maxCurveValue))
        << element("nr_of_curve_values", QString::number(r.curve.size()));
  // An empty curve is told by its count of 0 alone; the list element is then left out, as it is
  // for the spline below.
  if (!r.curve.empty()) block << element("curve_values", list(r.curve));
  // The record holds x and y as separate values, so 6 of them are written as a count of 3.
  block << element("nr_of_spline_values", QString::number(r.spline.size() / 2));
  if (!r.spline.empty()) block << element("spline_values", list(r.spline));
  QByteArray profile;
  if (r.isCmyk) {
    // Set before the profile is fetched, so the companion file is committed once a CMYK
    // calibration gets this far, even if no profile data is found for it.
    export_->bundleExported = true;
    char* bytes = nullptr;
    unsigned int size = 0;
    const HRESULT hr = GetCMYKProfileData(u_bstrCustomer, u_bstrName, nullptr, nullptr, nullptr, 1, &bytes, &size);
    // Frees the returned bytes at the end of this block; QByteArray makes its own copy, so profile
    // outlives them.
    const std::unique_ptr<char, TaskMemFree> own(bytes);
    // The result is not passed to VEYRA_CHECK: without profile data the calibration is still
    // exported, just with no record in the companion.
    if (SUCCEEDED(hr) && bytes && size > 0) profile = QByteArray(bytes, static_cast<qsizetype>(size));
  }
  block << QStringLiteral("</Calibration>");
  // The first write to the exchange file for this calibration; everything that reads the database
  // has run by now.
  for (const QString& line : block) export_->xml.line(line);
  if (!profile.isEmpty()) export_->profiles.bytes(companionRecord(u_bstrCustomer, u_bstrName, profile));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
