// The name lists: customers, calibrations and the production parameter tables.
#include "calibrator_p.h"
#include "record_set_p.h"

namespace veyra::calibration {

namespace {

// Answers requests for names: each getter locks the calibrator's mutex, chooses a statement with
// its bound values and leaves the rest to readList, which collects one text column and fills the
// caller's list and count. Calibrations are found through a join on the customer's name and told
// apart by is_cmyk, while the device, screen type and raster tables are listed whole. No statement
// sorts, so callers must not rely on an order.
const QString kOfCustomer = QStringLiteral(
    "SELECT p.name FROM prod_processes p INNER JOIN customers c ON p.customer_id = c.customer_id "
    "WHERE c.customer_name = ?");
// The %1 lies inside the EXISTS bracket, so an added condition narrows which calibrations count.
// It has to be filled through arg() even when nothing is added, or the marker would stay in the
// SQL. EXISTS yields a customer once however many calibrations it has, where a plain join would
// repeat it.
const QString kCustomersWith = QStringLiteral(
    "SELECT c.customer_name FROM customers c WHERE EXISTS (SELECT 1 FROM prod_processes p "
    "WHERE p.customer_id = c.customer_id%1)");

// Every row's column, in the order the database returns them; both outputs on success.
HRESULT readList(const QString& statement, const QVariantList& values, const char* column, QStringList* names,
                 unsigned int* count) {
  // Both pointers are checked before the query, and the list is built locally, so a query that
  // throws leaves no half-filled list with the caller.
  VEYRA_REQUIRE_OUT(names);
  VEYRA_REQUIRE_OUT(count);
  RecordSet rs;
  rs.open(statement, values, true);
  QStringList list;
  // The column must be one the statement selects: customer_name for the customer lists, name for
  // the others.
  for (; !rs.isEOF(); rs.moveNext()) list << asText(rs.field(column));
  rs.close();
  *count = static_cast<unsigned int>(list.size());
  *names = std::move(list);
  return S_OK;
}

}  // namespace

// Includes customers without a single calibration, unlike the two getters that follow.
HRESULT CCalibrator::GetAllCustomers(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  return readList(QStringLiteral("SELECT customer_name FROM customers"), {}, "customer_name", u_ppbstrName,
                  u_puiNrOfCustomer);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllCustomersWithProdProcesses(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  return readList(kCustomersWith.arg(QString()), {}, "customer_name", u_ppbstrName, u_puiNrOfCustomer);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllCustomersWithCMYKCalibrations(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // The leading blank is needed because the text lands directly behind c.customer_id. Its
  // placeholder is the only one in the statement and takes the bound true.
  return readList(kCustomersWith.arg(QStringLiteral(" AND p.is_cmyk = ?")), {true}, "customer_name", u_ppbstrName,
                  u_puiNrOfCustomer);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrProdCalibName,
                                                  unsigned int* u_puiNrOfCustomer) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // Bound values follow the placeholders: the customer from kOfCustomer first, then the flag of
  // the appended condition. An unknown customer gives an empty list, a count of 0 and S_OK.
  return readList(kOfCustomer + QStringLiteral(" AND p.is_cmyk = ?"), {u_bstrCustomer, false}, "name",
                  u_ppbstrProdCalibName, u_puiNrOfCustomer);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllCalibrationsAndCMYKsOfCustomer(const QString& u_bstrCustomer,
                                                          QStringList* u_ppbstrProdCalibName,
                                                          unsigned int* u_puiNrOfCalibrations) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // Without the flag condition both kinds come back in one list, which does not show which name is
  // which.
  return readList(kOfCustomer, {u_bstrCustomer}, "name", u_ppbstrProdCalibName, u_puiNrOfCalibrations);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllCMYKCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrCMYKCalibName,
                                                      unsigned int* u_puiNrOfCustomer) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // The counterpart of GetAllCalibrationsOfCustomer: the same statement with the flag bound as
  // true.
  return readList(kOfCustomer + QStringLiteral(" AND p.is_cmyk = ?"), {u_bstrCustomer, true}, "name",
                  u_ppbstrCMYKCalibName, u_puiNrOfCustomer);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllProductionDevices(QStringList* u_ppbstrProdDeviceName, unsigned int* u_puiNrOfProdDevice) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // Nothing is bound here or in the getters below, since they list a whole table; an empty table
  // still succeeds with a count of 0.
  return readList(QStringLiteral("SELECT name FROM output_device"), {}, "name", u_ppbstrProdDeviceName,
                  u_puiNrOfProdDevice);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllScreenTypes(QStringList* u_ppbstrScreenTypesName, unsigned int* u_puiNrOfScreenTypes) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  return readList(QStringLiteral("SELECT name FROM screen_type"), {}, "name", u_ppbstrScreenTypesName,
                  u_puiNrOfScreenTypes);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllRasterModes(QStringList* u_ppbstrRasterModesName, unsigned int* u_puiNrOfRasterModes) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  return readList(QStringLiteral("SELECT name FROM raster_mode"), {}, "name", u_ppbstrRasterModesName,
                  u_puiNrOfRasterModes);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetAllRasterCorrections(QStringList* u_ppbstrRasterCorrectionName,
                                             unsigned int* u_puiNrOfRasterCorrection) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  return readList(QStringLiteral("SELECT name FROM raster_correction"), {}, "name", u_ppbstrRasterCorrectionName,
                  u_puiNrOfRasterCorrection);
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
