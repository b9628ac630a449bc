// Reading exchange files: the customers and calibrations they hold, and importing one
// calibration with its CMYK profile.
#include <QFile>
#include <pugixml.hpp>

#include "calibrator_p.h"
#include "curve_store_p.h"
#include "error_numbers.h"
#include "exchange_files_p.h"
#include "exchange_record_p.h"
#include "exchange_xml_p.h"
#include "framework/split_string.h"
#include "record_set_p.h"

namespace veyra::calibration {

namespace {

// The most points the calibration database keeps of a curve and of its spline.
constexpr std::int64_t kMostCurveValues = 65536;
// Counted in points, each an x and a y: at most 65534 values. The number of points is passed to
// SaveCalibration as a short, whose largest value is this limit.
constexpr std::int64_t kMostSplinePoints = 32767;

// The children of parent named tag whose Name equals name exactly; the name never becomes
// part of a query.
std::vector<pugi::xml_node> named(const pugi::xml_node& parent, const char* tag, const QString& name) {
  // Matches come in document order, duplicates included. nameOf throws for a child without a Name,
  // so one such block ends the search even if another would match.
  std::vector<pugi::xml_node> out;
  for (const pugi::xml_node& n : parent.children(tag))
    if (nameOf(n) == name) out.push_back(n);
  return out;
}

// A list of count values. A list that holds fewer values than its count says is damaged;
// a missing list is that many zeros.
std::vector<unsigned short> values(const pugi::xml_node& calibration, const char* countTag, const char* listTag,
                                   std::int64_t perItem, std::int64_t most, const QString& where) {
  // A missing count element reads as empty text, hence 0, and gives an empty list, whatever the
  // list element holds.
  const std::int64_t count = leadingInteger(text(calibration.child(countTag)));
  if (count <= 0) return {};
  if (count > most)
    VEYRA_THROW_TEXT(
        err::EndOfFile,
        QStringLiteral("%1: %2 is %3, more than a calibration holds").arg(where, QLatin1String(countTag)).arg(count));
  // The count was limited above, so the product stays small. Five spline points with two values
  // per item need 10 numbers.
  const std::size_t n = static_cast<std::size_t>(count * perItem);
  std::vector<unsigned short> out(n, 0);
  const pugi::xml_node list = calibration.child(listTag);
  if (!list) return out;
  QStringList parts;
  SplitStringToArray(text(list), u',', &parts);
  // Only too few values are an error; those beyond n are ignored.
  if (static_cast<std::size_t>(parts.size()) < n)
    VEYRA_THROW_TEXT(
        err::EndOfFile,
        QStringLiteral("%1: %2 holds %3 values of %4").arg(where, QLatin1String(listTag)).arg(parts.size()).arg(n));
  // An entry that does not start with a number becomes 0.
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned short>(leadingInteger(parts[qsizetype(i)]));
  return out;
}

}  // namespace

// Serves both name queries: without a customer it collects the names of the customers, with one
// the calibrations of every block that carries this name. It takes no lock itself; both callers
// hold the mutex. Repeated names are kept, so the count can exceed the number of different names.
HRESULT CCalibrator::namesFromExchangeFile(const QString& file, const QString* customer, unsigned int* count,
                                           QStringList* names) {
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(names);
  *count = 0;
  // Cleared before anything can fail, so that each return or exception after this point leaves a
  // count of 0 and an empty list.
  names->clear();
  pugi::xml_document doc;
  if (!load(doc, file)) return E_FAIL;
  const pugi::xml_node version = doc.child("PCP").child("pcp_version");
  // A file can be well-formed XML and still lack the version element; that is told apart from a
  // file that does not load.
  if (!version) return kNotAnExchangeFile;
  // A file of the same version as the database is accepted; only a higher number is refused,
  // before any name is read.
  if (leadingInteger(text(version)) > exchangeVersion()) return kNewerThanDatabase;
  // Gathered in a local list first: nameOf may throw halfway, and the caller must not see part of
  // the names.
  QStringList found;
  if (customer) {
    for (const pugi::xml_node& c : named(doc.child("PCP"), "Customer", *customer))
      for (const pugi::xml_node& k : c.children("Calibration")) found << nameOf(k);
  } else {
    for (const pugi::xpath_node& c : doc.select_nodes("//Customer")) found << nameOf(c.node());
  }
  *count = static_cast<unsigned int>(found.size());
  *names = found;
  return S_OK;
}

HRESULT CCalibrator::GetCustomerNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfCustomer,
                                                 QStringList* u_pbstrCustomerNames) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // The null customer asks for the customers themselves.
  return namesFromExchangeFile(u_bstrFileName, nullptr, u_uiNrOfCustomer, u_pbstrCustomerNames);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetCalibNamesFromXMLFile(const QString& u_bstrFileName, const QString& u_bstrCustomerName,
                                              unsigned int* u_uiNrOfCalibrations,
                                              QStringList* u_pbstrCalibrationNames) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // The address is never null here, so an empty customer name looks for a customer of that name
  // and does not list all customers.
  return namesFromExchangeFile(u_bstrFileName, &u_bstrCustomerName, u_uiNrOfCalibrations, u_pbstrCalibrationNames);
  VEYRA_COM_CATCH(*this)
}

// Finds the block by its names in the file, fills an ExchangeRecord from it, fetches the profile
// from the companion and then saves everything under the new calibration name. The customer keeps
// the name it has in the file.
HRESULT CCalibrator::ImportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                             const QString& u_bstrNewCalibrationName, const QString& u_bstrFileName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  pugi::xml_document doc;
  if (!load(doc, u_bstrFileName)) return kNotAnExchangeFile;
  pugi::xml_node calibration;
  // Several blocks may carry the same customer name. The search goes on until one of them holds
  // the calibration, and the first match in document order wins.
  for (const pugi::xml_node& c : named(doc.child("PCP"), "Customer", u_bstrCustomer)) {
    const std::vector<pugi::xml_node> k = named(c, "Calibration", u_bstrCalibration);
    if (!k.empty()) {
      calibration = k.front();
      break;
    }
  }
  if (!calibration) return S_OK;  // the file does not hold it

  // Everything is read and checked before the database is touched.
  const QString where =
      QStringLiteral("%1, calibration %2 of %3").arg(u_bstrFileName, u_bstrCalibration, u_bstrCustomer);
  ExchangeRecord r;
  // An element missing from the block leaves the default of ExchangeRecord in place, such as 1 for
  // the screen type or one blank for a CMYK channel. An element that is present but empty does
  // overwrite it, with 0 or empty text.
  for (const Element& e : exchangeElements())
    if (const pugi::xml_node n = calibration.child(e.name)) readElement(r, e.field, text(n));
  // Keeps the low 32 bits. A value of 4294967295 is held as -1 in the int and becomes 4294967295
  // again when it is cast to unsigned for SaveCalibration.
  r.maxCurveValue =
      static_cast<int>(static_cast<std::uint32_t>(leadingInteger(text(calibration.child("graph_max_value")))));
  // A curve point is one value, a spline point two; that is the fourth argument of the two calls.
  r.curve = values(calibration, "nr_of_curve_values", "curve_values", 1, kMostCurveValues, where);
  r.spline = values(calibration, "nr_of_spline_values", "spline_values", 2, kMostSplinePoints, where);
  // For this device type a circumference stands in for a height of zero: height 0 and
  // circumference 500 import as height 500, while a height that is set stays. The comparison with
  // 0 is exact because an absent or unreadable number is stored as exactly 0.
  if (r.height == 0.0f && r.outputDevice == TypeOfOutputDevice_NoneEndless && r.circumference != 0.0f)
    r.height = r.circumference;
  QByteArray profile;
  // A companion without a matching record gives an empty profile and the import goes on. One that
  // cannot be opened, or is damaged, throws here, while the database is still unchanged.
  if (r.isCmyk)  // looked up under the names the file carries, not the new one
    profile =
        findCompanionProfile(companionPath(u_bstrFileName), u_bstrCustomer, u_bstrCalibration).value_or(QByteArray());

  // One write: a failure leaves the calibration the database held before.
  ICalibrator* self = this;
  {
    RecordSet rs;
    WriteTransaction transaction(rs);
    // Empty lists are passed as null with a count of 0. The spline count is in points, so 10
    // stored values are passed as 5.
    VEYRA_CHECK(
        SaveCalibration(u_bstrCustomer, u_bstrNewCalibrationName, static_cast<char>(r.readOnly), r.description,
                        _EScreenType(r.screenType), _ETypeOfOutputDevice(r.outputDevice), r.deviceName,
                        static_cast<unsigned short>(r.mesh), r.rasterAngle, r.rasterSize, _ERasterMode(r.rasterMode),
                        _ERasterCorr(r.rasterCorrection), r.rasterLevel, r.formFactor, r.dotFile, r.hres, r.vres,
                        static_cast<char>(r.approved), static_cast<unsigned char>(r.minDev),
                        static_cast<unsigned char>(r.maxDev), static_cast<unsigned char>(r.minDen),
                        static_cast<unsigned char>(r.maxDen), r.curve.empty() ? nullptr : r.curve.data(),
                        static_cast<unsigned int>(r.curve.size()), static_cast<unsigned int>(r.maxCurveValue),
                        static_cast<char>(r.useParameters), r.width, r.height, r.begin, _EOutputMode(r.outputMode),
                        r.speed, r.focus, r.power, r.depth, r.pulse, r.flexoDepth, r.flexoFirst, r.flexoPlateau,
                        r.flexoAngle, r.distortX, r.distortY, static_cast<unsigned int>(r.detailsFlags),
                        r.spline.empty() ? nullptr : r.spline.data(), static_cast<short>(r.spline.size() / 2),
                        r.graphPreset, r.printMaterial, r.thickness, _EEngravingMode(r.engravingMode), r.beginY,
                        r.circumference, _EPrintMedium(r.printMedium), _EProductionPreProcessing(r.preProcessing)),
        self);
    // The CMYK part is added under the new name after the calibration itself has been saved, and
    // inside the same transaction, so that no bundle is left without its channels or its profile
    // entry.
    if (r.isCmyk) {
      VEYRA_CHECK(
          SaveCMYKCalibration(u_bstrCustomer, u_bstrNewCalibrationName, static_cast<char>(r.readOnly), r.description,
                              static_cast<char>(r.isCmyk), r.cyanCustomer, r.cyanCalib, r.magentaCustomer,
                              r.magentaCalib, r.yellowCustomer, r.yellowCalib, r.blackCustomer, r.blackCalib),
          self);
      // Also called when there is no profile, with null and size 0, so that the profile's names
      // are still handed over.
      VEYRA_CHECK(AppendCMYKProfileBLOB(u_bstrCustomer, u_bstrNewCalibrationName, r.profileName, r.profileFileName,
                                        profile.isEmpty() ? nullptr : profile.data(),
                                        static_cast<unsigned int>(profile.size()), 0, 0),
                  self);
    }
    transaction.commit();
  }
  // Stands behind the block so that the transaction is committed and gone by now; an exception on
  // the way skips the announcement.
  announceCommitted();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A whole file is not imported at once: calibrations come in one by one
// (ImportCalibrationSingle).
HRESULT CCalibrator::ImportCalibrations(const QString&, const QString&) { return E_NOTIMPL; }

}  // namespace veyra::calibration
