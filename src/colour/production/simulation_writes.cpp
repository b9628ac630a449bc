// The simulation-process store's writes, each one transaction (on a server under the
// production stores' advisory key) with PCPChanged after its commit.
#include <algorithm>

#include "colour/calibration/customer_removal.h"
#include "exchange_text_p.h"
#include "simulation_store_p.h"

namespace veyra::production {

using sysdb::stores::asInt;
using sysdb::stores::RecordSet;
using sysdb::stores::WriteTransaction;

namespace {

// Each row binds three values, so a full statement carries 768 parameters. The cap keeps that
// number bounded however long the curve is.
constexpr int kRowsAStatement = 256;

// A curve key no simulation and no point row holds: one above the largest of both, so the key
// of a simulation saved without points is never handed out again.
int newCurveKey(RecordSet& rs) {
  // MAX over an empty table still returns one row, holding NULL, so the field can be read without
  // an end check and NULL counts as 0. With 7 as the largest point key and 9 as the largest named
  // key the result is 10; with both tables empty it is 1. It has to run in the write transaction
  // that uses the key, or two savers could pick the same one.
  rs.open(QStringLiteral("SELECT MAX(id) AS top FROM sim_curve_values"));
  const QVariant points = rs.field("top");
  rs.close();
  rs.open(QStringLiteral("SELECT MAX(outputdensity_to_density) AS top FROM sim_processes"));
  const QVariant named = rs.field("top");
  rs.close();
  return 1 + std::max(points.isNull() ? 0 : asInt(points), named.isNull() ? 0 : asInt(named));
}

// Leaves the asking simulation out by its id, so its own reference does not make the curve look
// shared.
bool namedByAnother(RecordSet& rs, int curveKey, int simulationKey) {
  rs.open(QStringLiteral("SELECT COUNT(*) AS nrof FROM sim_processes WHERE outputdensity_to_density = ? AND id <> ?"),
          {curveKey, simulationKey});
  const bool shared = asInt(rs.field("nrof")) > 0;
  rs.close();
  return shared;
}

// Splits the curve into multi-row inserts: 600 values become statements of 256, 256 and 88 rows.
// For an empty curve the loop does not run, which matters because an INSERT with an empty VALUES
// list is not valid SQL.
void insertPoints(RecordSet& rs, int key, const std::vector<unsigned short>& values) {
  for (std::size_t first = 0; first < values.size(); first += kRowsAStatement) {
    const std::size_t n = std::min<std::size_t>(kRowsAStatement, values.size() - first);
    QStringList rows;
    QVariantList bound;
    for (std::size_t i = first; i < first + n; ++i) {
      rows << QStringLiteral("(?, ?, ?)");
      // The position i counts through the whole curve and does not restart with each statement, so
      // the second one begins at 256.
      bound << key << int(i) << int(values[i]);
    }
    rs.execute(QStringLiteral("INSERT INTO sim_curve_values (id, \"key\", val) VALUES ") + rows.join(u','), bound);
  }
}

// The simulation's curve key with exactly these points. A key that another simulation names
// too is left to it: the saver gets a new one.
int storeCurve(RecordSet& rs, int simulationKey, const std::vector<unsigned short>& values) {
  // -1 stands for "needs a new key". It stays that way for a new simulation, and for a stored one
  // whose key is NULL, not positive or shared.
  int key = -1;
  if (simulationKey != -1) {
    rs.open(QStringLiteral("SELECT outputdensity_to_density FROM sim_processes WHERE id = ?"), {simulationKey});
    const QVariant k = rs.isEOF() ? QVariant() : rs.field("outputdensity_to_density");
    rs.close();
    if (!k.isNull() && asInt(k) > 0 && !namedByAnother(rs, asInt(k), simulationKey)) key = asInt(k);
  }
  // A key that is kept loses its old points first; saving 4 points over 6 would otherwise leave
  // points of the old curve under the same key.
  if (key == -1)
    key = newCurveKey(rs);
  else
    rs.execute(QStringLiteral("DELETE FROM sim_curve_values WHERE id = ?"), {key});
  insertPoints(rs, key, values);
  return key;
}

// The simulations' curves that no other simulation names, then the simulations.
void removeSimulations(RecordSet& rs, const QString& customer, const QString& name) {
  // This subquery is pasted into the statements below, and each use takes its own pair of customer
  // and name. That is why the first statement binds four values and the second two.
  const QString ofThem = QStringLiteral(
      "SELECT s.id FROM sim_processes s INNER JOIN customers c ON s.customer_id = c.customer_id WHERE "
      "c.customer_name = ? AND s.name = ?");
  // The curves go first because they are found through the rows of sim_processes that the next
  // statement deletes. The IS NOT NULL filter is needed: NOT IN against a list containing NULL is
  // never true, so one simulation without a curve key would keep all points from being deleted.
  rs.execute(QStringLiteral("DELETE FROM sim_curve_values WHERE id IN (SELECT outputdensity_to_density FROM "
                            "sim_processes WHERE id IN (") +
                 ofThem +
                 QStringLiteral(")) AND id NOT IN (SELECT outputdensity_to_density FROM sim_processes WHERE "
                                "outputdensity_to_density IS NOT NULL AND id NOT IN (") +
                 ofThem + QStringLiteral("))"),
             {customer, name, customer, name});
  rs.execute(QStringLiteral("DELETE FROM sim_processes WHERE id IN (") + ofThem + u')', {customer, name});
}

}  // namespace

// Sends the change event at once, or hands it to deferEvent when an enclosing transaction is still
// active, so that observers are not told of rows that may yet be rolled back.
void CSimulatorAccess::announce() {
  // A write called by another is announced after the outer one commits.
  if (WriteTransaction::active()) return sysdb::stores::deferEvent(ObserverEvent_PCPChanged);
  // Events waiting from earlier writes go out before this write's own, which keeps them in order.
  // The results of InformObservers are dropped on purpose, since the data is already committed.
  for (const int earlier : sysdb::stores::takeCommittedEvents())
    (void)InformObservers(static_cast<_EObserverEvent>(earlier), nullptr, 0);
  (void)InformObservers(ObserverEvent_PCPChanged, nullptr, 0);
}

// The inner block ends the transaction before announce runs. Inside it the order is fixed by the
// keys: the customer's key and the curve's key must both exist before the simulation row that
// holds them is written.
void CSimulatorAccess::save(const QString& customer, const QString& name, const SimulationValues& v) {
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    int customerKey = simulations::customerKey(rs, customer);
    // A new customer is inserted in the same transaction, so it is committed together with its
    // first simulation.
    if (customerKey == -1) {
      rs.execute(QStringLiteral("INSERT INTO customers (customer_name) VALUES (?)"), {customer});
      customerKey = int(rs.lastInsertIdentity());
    }
    const int key = simulations::simulationKey(rs, customer, name);
    // For a new simulation key is -1, which makes storeCurve take a new curve key without a
    // lookup.
    const int curveKey = storeCurve(rs, key, v.curve);
    // These 18 values must stand in the order of the 18 column names below; the INSERT and the
    // UPDATE both match them by position alone. A new column needs an entry in both lists and one
    // more placeholder in the INSERT.
    const QVariantList values{
        name,         v.description, v.device,           double(v.angle), double(v.size),   int(v.mode),
        int(v.level), double(v.res), v.approved != 0,    curveKey,        v.structure != 0, v.contour != 0,
        v.randomLow,  v.randomHigh,  double(v.widening), v.pointSize,     v.deviceName,     customerKey};
    // The separator must stay exactly a comma and one space, because the UPDATE branch splits this
    // text on it.
    const QString columns = QStringLiteral(
        "name, description, output_device, raster_angle, raster_size, raster_mode, raster_level, res, approved, "
        "outputdensity_to_density, structure, contour, random_low, random_high, widening, spot_size, device_name, "
        "customer_id");
    if (key == -1) {
      rs.execute(QStringLiteral("INSERT INTO sim_processes (") + columns +
                     QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
    } else {
      // Turns "name, description" into "name = ?, description = ?", so that both branches share
      // one column list. The simulation's key is appended last, for the WHERE clause.
      QStringList sets;
      for (const QString& c : columns.split(QStringLiteral(", "))) sets << c + QStringLiteral(" = ?");
      QVariantList bound = values;
      bound << key;
      rs.execute(QStringLiteral("UPDATE sim_processes SET ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE id = ?"),
                 bound);
    }
    write.commit();
  }
  announce();
}

HRESULT CSimulatorAccess::SaveSimulation(const QString& customer, const QString& name, const QString& description,
                                         const QString& device, const QString& deviceName, float angle, float size,
                                         _ERasterMode mode, unsigned char level, float res, int pointSize,
                                         char approved, char structure, int randomLow, int randomHigh, char contour,
                                         float widening, const unsigned short* curve, unsigned int count) {
  // A null curve is accepted only with a count of 0, which gives an empty vector. The points are
  // copied, so the caller's array is needed only during the call.
  VEYRA_COM_TRY
  if (count > 0 && !curve) return E_INVALIDARG;
  save(customer, name,
       SimulationValues{description,
                        device,
                        deviceName,
                        angle,
                        size,
                        res,
                        widening,
                        mode,
                        level,
                        pointSize,
                        randomLow,
                        randomHigh,
                        approved,
                        structure,
                        contour,
                        {curve, curve + count}});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Removing a simulation that does not exist deletes no rows, yet still returns S_OK and announces
// a change.
HRESULT CSimulatorAccess::RemoveSimulation(const QString& customer, const QString& name) {
  VEYRA_COM_TRY {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    removeSimulations(rs, customer, name);
    write.commit();
  }
  announce();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An unknown simulation is not an error: the update is skipped, and the call still commits,
// announces and returns S_OK.
HRESULT CSimulatorAccess::RenameSimulation(const QString& customer, const QString& name, const QString& newName) {
  VEYRA_COM_TRY {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    const int key = simulations::simulationKey(rs, customer, name);
    if (key != -1) rs.execute(QStringLiteral("UPDATE sim_processes SET name = ? WHERE id = ?"), {newName, key});
    write.commit();
  }
  announce();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Simulations refer to their customer by customer_id, so changing the name in one row carries them
// all along.
HRESULT CSimulatorAccess::RenameCustomer(const QString& customer, const QString& newName) {
  VEYRA_COM_TRY {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    rs.execute(QStringLiteral("UPDATE customers SET customer_name = ? WHERE customer_name = ?"), {newName, customer});
    write.commit();
  }
  announce();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Which rows go with a customer is decided by removeCustomerRows; this method supplies the
// transaction, the write key and the event.
HRESULT CSimulatorAccess::DeleteCustomer(const QString& customer) {
  VEYRA_COM_TRY {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    calibration::removeCustomerRows(rs, customer);
    write.commit();
  }
  announce();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
