// Customers, calibration keys and the existence of names.
#include "calibration_rows_p.h"
#include "calibrator_p.h"
#include "cmyk_bundles_p.h"
#include "customer_removal.h"

namespace veyra::calibration {

namespace {
// Expects a statement that always yields a row, as a COUNT without GROUP BY does, and the alias of
// its result in column. The record set is closed before returning, so one RecordSet can serve
// several counts in turn.
int countOf(RecordSet& rs, const QString& statement, const QVariantList& values, const char* column) {
  rs.open(statement, values);
  const int n = asInt(rs.field(column));
  rs.close();
  return n;
}
}  // namespace

// An unknown calibration is not an error: the result is S_OK with the id -1, so callers must test
// the id as well as the HRESULT.
HRESULT CCalibrator::GetCalibrationId(const QString& u_bstrCustomer, const QString& u_bstrName, int* u_pintId) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pintId);
  Lock lock(mutex_);
  RecordSet rs;
  const int key = openCalibration(rs, u_bstrCustomer, u_bstrName, QStringLiteral("p.id")) ? asInt(rs.field("id")) : -1;
  *u_pintId = key;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetCalibrationNamesFromID(int u_inProdID, QString* u_bstrCustomer, QString* u_bstrName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_bstrCustomer);
  VEYRA_REQUIRE_OUT(u_bstrName);
  Lock lock(mutex_);
  RecordSet rs;
  rs.open(QStringLiteral("SELECT p.name, c.customer_name FROM prod_processes p INNER JOIN customers c "
                         "ON p.customer_id = c.customer_id WHERE p.id = ?"),
          {u_inProdID});
  // An unknown id ends here with S_OK and without either name being assigned below, so success
  // alone does not prove that the id exists.
  if (rs.isEOF()) return S_OK;
  // Both columns are read before either output is assigned. A NULL name is handed out as one
  // blank, the same text detachFromBundles writes into a cleared channel.
  const QVariant customer = rs.field("customer_name");
  const QVariant name = rs.field("name");
  *u_bstrCustomer = customer.isNull() ? QStringLiteral(" ") : asText(customer);
  *u_bstrName = name.isNull() ? QStringLiteral(" ") : asText(name);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::CalibrationExists(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                       char* pbooYesNo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pbooYesNo);
  Lock lock(mutex_);
  RecordSet rs;
  // The names are compared by the database engine here, so its rules on letter case apply, unlike
  // the exact comparison in namesChannel.
  const int n = countOf(rs,
                        QStringLiteral("SELECT COUNT(*) AS nrofcalibrations FROM prod_processes p INNER JOIN customers "
                                       "c ON p.customer_id = c.customer_id WHERE c.customer_name = ? AND p.name = ?"),
                        {u_bstrCustomer, u_bstrCalibration}, "nrofcalibrations");
  *pbooYesNo = n > 0 ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::CustomerExists(const QString& u_bstrCustomer, char* pbooYesNo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pbooYesNo);
  Lock lock(mutex_);
  RecordSet rs;
  const int n = countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrofcustomers FROM customers WHERE customer_name = ?"),
                        {u_bstrCustomer}, "nrofcustomers");
  *pbooYesNo = n > 0 ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The test for an existing name and the insert share one write transaction, so that no other
// writer can add the name between them. The refusal returns before both the commit and the
// announcement.
HRESULT CCalibrator::AddCustomer(const QString& u_bstrCustomer) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    // An existing name is refused without an error record; callers ask CustomerExists first.
    if (customerKey(rs, u_bstrCustomer) != -1) return E_FAIL;
    rs.execute(QStringLiteral("INSERT INTO customers (customer_name) VALUES (?)"), {u_bstrCustomer});
    transaction.commit();
  }
  // The inner block has ended, so the change is committed and this call's lock released before the
  // observers hear of it. An observer that reads the database in response finds the new customer.
  announce(ObserverEvent_PCPChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A name that no customer bears updates no row, yet the call still announces a change and returns
// S_OK.
HRESULT CCalibrator::RenameCustomer(const QString& u_bstrCustomer, const QString& u_bstrNewName) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    rs.execute(QStringLiteral("UPDATE customers SET customer_name = ? WHERE customer_name = ?"),
               {u_bstrNewName, u_bstrCustomer});
    transaction.commit();
  }
  announce(ObserverEvent_PCPChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Needs the caller's write transaction, since it changes several tables one after the other. The
// order matters: the curve deletions find their ids through the customer's rows, which are gone
// once the customer is deleted; the bundles name the customer by text, so they can be cleared
// last.
void removeCustomerRows(RecordSet& rs, const QString& u_bstrCustomer) {
  // The curves of the customer's calibrations, but none that another customer's calibration
  // shares (an older database kept every curveless calibration under one id).
  const QString curvesOfCustomer = QStringLiteral(
      "id IN (SELECT p.open_raster_to_density FROM prod_processes p INNER JOIN customers c "
      "ON p.customer_id = c.customer_id WHERE c.customer_name = ?) AND id NOT IN "
      "(SELECT p.open_raster_to_density FROM prod_processes p WHERE p.open_raster_to_density IS "
      "NOT NULL "
      "AND (p.customer_id IS NULL OR p.customer_id NOT IN "
      "(SELECT customer_id FROM customers WHERE customer_name = ? AND customer_id IS NOT "
      "NULL)))");
  // The name is bound twice, first to find the customer's curve ids and then to tell the other
  // customers' rows apart. If the customer uses curves 5 and 9 and another customer's calibration
  // also uses 9, only 5 is deleted. The IS NOT NULL conditions in the statement are essential: a
  // single NULL in a NOT IN list keeps the test from ever being true, and no curve would be
  // deleted.
  const QVariantList twice = {u_bstrCustomer, u_bstrCustomer};
  rs.execute(QStringLiteral("DELETE FROM curve_values WHERE ") + curvesOfCustomer, twice);
  rs.execute(QStringLiteral("DELETE FROM spline_values WHERE ") + curvesOfCustomer, twice);
  // The simulations' curves likewise, before the cascade takes the simulations.
  rs.execute(QStringLiteral("DELETE FROM sim_curve_values WHERE id IN (SELECT s.outputdensity_to_density FROM "
                            "sim_processes s INNER JOIN customers c ON s.customer_id = c.customer_id WHERE "
                            "c.customer_name = ?) AND id NOT IN (SELECT s.outputdensity_to_density FROM sim_processes "
                            "s WHERE s.outputdensity_to_density IS NOT NULL AND (s.customer_id IS NULL OR "
                            "s.customer_id NOT IN (SELECT customer_id FROM customers WHERE customer_name = ? AND "
                            "customer_id IS NOT NULL)))"),
             {u_bstrCustomer, u_bstrCustomer});
  // From here on the schema's cascades have taken the calibrations and simulations, so nothing
  // that looks them up through this customer may follow.
  rs.execute(QStringLiteral("DELETE FROM customers WHERE customer_name = ?"), {u_bstrCustomer});
  // No bundle of another customer is left naming a calibration that went with this one.
  detachFromBundles(rs, u_bstrCustomer, QString());
}

// Supplies the transaction that removeCustomerRows relies on: curves, customer and bundle channels
// are changed together, or nothing is committed.
HRESULT CCalibrator::DeleteCustomer(const QString& u_bstrCustomer) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    removeCustomerRows(rs, u_bstrCustomer);
    transaction.commit();
  }
  announce(ObserverEvent_PCPChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The status is the customer's customer_isdefault flag, or -1 with S_OK for an unknown customer.
// Since -1 is not zero, a caller that tests only for nonzero would take an unknown customer for a
// read-only one.
HRESULT CCalibrator::GetCustomerReadOnlyStatus(const QString& u_bstrCustomer, long* u_boStatus) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boStatus);
  Lock lock(mutex_);
  RecordSet rs;
  const long status = openCustomer(rs, u_bstrCustomer, QStringLiteral("customer_isdefault"))
                          ? asFlag(rs.field("customer_isdefault"))
                          : -1;
  *u_boStatus = status;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetNrOfRelatedRecordsForCustomer(const QString& u_bstrCustomer,
                                                      unsigned int* u_puiNrOfSimulationProcesses,
                                                      unsigned int* u_puiNrOfProductionProcesses,
                                                      unsigned int* u_puiNrOfProjects) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfSimulationProcesses);
  VEYRA_REQUIRE_OUT(u_puiNrOfProductionProcesses);
  VEYRA_REQUIRE_OUT(u_puiNrOfProjects);
  Lock lock(mutex_);
  RecordSet rs;
  // An unknown customer gives the key -1 and no error; the counts are then those of rows carrying
  // -1.
  const int key = customerKey(rs, u_bstrCustomer);
  // The simulation processes carry their customer's key themselves since the link table
  // customer_sim_process was folded into them.
  const int sims =
      countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM sim_processes WHERE customer_id = ?"), {key}, "nrof");
  const int prods =
      countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM prod_processes WHERE customer_id = ?"), {key}, "nrof");
  // Projects hold the customer's key in prj_customer rather than customer_id. The three outputs
  // are assigned only after this last count, so a query that throws leaves no mix of new and old
  // numbers.
  const int prjs =
      countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM prjs WHERE prj_customer = ?"), {key}, "nrof");
  *u_puiNrOfSimulationProcesses = static_cast<unsigned int>(sims);
  *u_puiNrOfProductionProcesses = static_cast<unsigned int>(prods);
  *u_puiNrOfProjects = static_cast<unsigned int>(prjs);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
