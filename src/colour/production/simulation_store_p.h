/*
 * Declares the COM store that keeps simulation processes per customer, with the two structs and
 * the lookup functions its methods share. SimulationValues carries what a caller wants saved or
 * checked, while Simulation carries what is already stored; validityFlags compares the two. A save
 * flows from SaveSimulation into the private save, which looks up keys through the simulations
 * functions, writes inside one transaction and then calls announce. The functions in that
 * namespace hold no state and work on the record set they are given, so a write can use them on
 * the same record set as its transaction.
 */
#pragma once
// The simulation-process store object. Any thread may call it; a recursive mutex guards the
// open export (ExportSimulations calls its own ExportSimulationSingle).
#include <QSaveFile>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/simulator_access.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "services/database/record_set.h"

namespace veyra::production {

// One stored simulation as GetPropertiesOfSimulation hands it out.
struct Simulation {
  QString device, deviceName;
  float res = 0, widening = 0, angle = 0, size = 0;
  // curveKey starts at -1, the value storeCurve also uses for "no key yet"; the first key
  // newCurveKey gives out in an empty store is 1.
  int pointSize = 0, randomLow = 0, randomHigh = 0, curveKey = -1;
  char approved = 0, structure = 0, contour = 0;
  _ERasterMode mode = RasterMode_2Level;
  unsigned char level = 0;
};

// The values a save or a validity check takes.
struct SimulationValues {
  // SaveSimulation fills this struct by position, so the order of the members is part of its
  // contract. Moving one among neighbours of the same type would still compile and would swap the
  // values.
  QString description, device, deviceName;
  float angle = 0, size = 0, res = 0, widening = 0;
  _ERasterMode mode = RasterMode_2Level;
  unsigned char level = 0;
  int pointSize = 0, randomLow = 0, randomHigh = 0;
  // Any value other than 0 counts as set: save turns these three into booleans before it binds
  // them.
  char approved = 0, structure = 0, contour = 0;
  // The index in the vector is the position of the point on the curve and is stored with it. An
  // empty curve is allowed; the simulation then gets a curve key with no points under it.
  std::vector<unsigned short> curve;
};

// The bits of GetValidityFlags for a candidate against the stored simulation and curve.
std::uint64_t validityFlags(const SimulationValues& candidate, const Simulation& stored,
                            const std::vector<unsigned short>& storedCurve);

// The write methods follow one pattern: open a record set and a transaction in an inner scope,
// change the rows, commit, leave the scope and announce. A new write should keep that order,
// because announce behaves differently while a transaction is active.
class CSimulatorAccess
    : public ComObject<CSimulatorAccess, ISimulatorAccess, CQVErrorImpl, CObserverImpl<CSimulatorAccess>> {
 public:
  CSimulatorAccess();
  ~CSimulatorAccess() override;

  // Events from observed objects are accepted and ignored; S_OK tells the sender that nothing went
  // wrong.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  HRESULT ExportSimulationSingle(const QString& customer, const QString& name, const QString& file) override;
  HRESULT ExportSimulations(const QString& customer, const QString& name, const QString& file) override;
  HRESULT GetCustomerNamesFromXMLFile(const QString& file, unsigned int* n, QStringList* names) override;
  HRESULT GetSimulationNamesFromXMLFile(const QString& file, const QString& customer, unsigned int* n,
                                        QStringList* names) override;
  HRESULT ImportSimulationSingle(const QString& customer, const QString& name, const QString& newName,
                                 const QString& file) override;
  // A whole file is not imported at once: simulations come in one by one
  // (ImportSimulationSingle).
  HRESULT ImportSimulations(const QString&, const QString&) override { return E_NOTIMPL; }
  HRESULT RenameSimulation(const QString& customer, const QString& name, const QString& newName) override;
  HRESULT RenameCustomer(const QString& customer, const QString& newName) override;
  HRESULT CustomerExists(const QString& customer, char* yes) override;
  HRESULT GetAllCustomersWithSimulationProcesses(QStringList* names, unsigned int* n) override;
  HRESULT GetAllSimulationsOfCustomer(const QString& customer, QStringList* names, unsigned int* n) override;
  HRESULT SaveSimulation(const QString& customer, const QString& name, const QString& description,
                         const QString& device, const QString& deviceName, float angle, float size, _ERasterMode mode,
                         unsigned char level, float res, int pointSize, char approved, char structure, int randomLow,
                         int randomHigh, char contour, float widening, const unsigned short* curve,
                         unsigned int count) override;
  HRESULT GetSimulationId(const QString& customer, const QString& name, int* id) override;
  HRESULT RemoveSimulation(const QString& customer, const QString& name) override;
  HRESULT SimulationExists(const QString& customer, const QString& name, char* yes) override;
  HRESULT GetPropertiesOfSimulation(const QString& customer, const QString& name, QString* device, QString* deviceName,
                                    float* res, int* pointSize, char* approved, char* structure, int* randomLow,
                                    int* randomHigh, char* contour, float* widening, float* angle, float* size,
                                    _ERasterMode* mode, unsigned char* level, unsigned short** curve,
                                    unsigned int* count) override;
  HRESULT GetSimulationReadOnlyStatus(const QString& customer, const QString& name, long* status) override;
  HRESULT GetValidityFlags(const QString& customer, const QString& name, const QString& description,
                           const QString& device, const QString& deviceName, float angle, float size, _ERasterMode mode,
                           unsigned char level, float res, int pointSize, char approved, char structure, int randomLow,
                           int randomHigh, char contour, float widening, const unsigned short* curve,
                           unsigned int count, std::uint64_t* flags) override;
  HRESULT GetAllCustomers(QStringList* names, unsigned int* n) override;
  HRESULT GetNrOfRelatedRecordsForCustomer(const QString& customer, unsigned int* simulations,
                                           unsigned int* calibrations, unsigned int* projects) override;
  HRESULT DeleteCustomer(const QString& customer) override;

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  // Call this only after the write's own transaction object is gone, otherwise the event is
  // deferred instead of sent.
  void announce();
  // Creates the customer if the name is unknown, and overwrites a simulation that already has this
  // name under that customer.
  void save(const QString& customer, const QString& name, const SimulationValues& v);
  void writeSimulation(const QString& customer, const QString& name);

  std::recursive_mutex mutex_;
  // QSaveFile writes to a temporary file and replaces the target on commit, so an export dropped
  // halfway leaves an existing file as it was.
  std::unique_ptr<QSaveFile> export_;  // open between the first and last step of an export
};

// Reads of the store, on the caller's record set.
namespace simulations {
// Gives -1 when there is no such customer; save relies on that to decide whether to insert one.
int customerKey(sysdb::stores::RecordSet& rs, const QString& customer);
// Gives -1 when the customer has no simulation of that name, which makes save insert and makes
// RenameSimulation skip its update.
int simulationKey(sysdb::stores::RecordSet& rs, const QString& customer, const QString& name);
bool read(sysdb::stores::RecordSet& rs, const QString& customer, const QString& name, Simulation* out);
std::vector<unsigned short> curve(sysdb::stores::RecordSet& rs, int key);
QStringList names(sysdb::stores::RecordSet& rs, const QString& statement, const QVariantList& values,
                  const char* column);
}  // namespace simulations

}  // namespace veyra::production
