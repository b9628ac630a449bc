/*
 * Turns calls on the published simulation store and calibrator into plain answers: a call fills
 * local output variables, VEYRA_CHECK turns a failure into an exception, and the value is
 * returned. deleteCustomerAsked combines these steps, asking and checking before it deletes and
 * then polling until the customer is gone. The store pointer is borrowed from the caller, who
 * keeps it alive during the call.
 */
#include "store_calls.h"

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/veyra_exception.h"
#include "library_texts.h"
#include "services/service_registry/service_registry.h"

namespace veyra::outputparams {
namespace {

// The polls follow each other without a pause, so this limits the number of store calls and not a
// waiting time.
constexpr int kExistsPolls = 52;

bool hasProductionCalibrations(const QString& customer) {
  ComPtr<ICalibrator> c;
  DllGetCalibrator(c.ReleaseAndGetAddressOf());
  // With no calibrator published the customer counts as having no calibrations, so deletion goes
  // on without the question.
  if (!c) return false;
  QStringList names;
  unsigned int n = 0;
  VEYRA_CHECK(c->GetAllCalibrationsAndCMYKsOfCustomer(customer, &names, &n), c.Get());
  return n > 0;
}

}  // namespace

ComPtr<ISimulatorAccess> publishedStore() {
  ComPtr<ISimulatorAccess> s;
  DllGetSimulatorAccess(s.ReleaseAndGetAddressOf());
  if (!s) VEYRA_THROW(CVeyraException::Unexpected);
  return s;
}

bool customerExists(ISimulatorAccess* store, const QString& customer) {
  char yes = 0;
  VEYRA_CHECK(store->CustomerExists(customer, &yes), store);
  return yes != 0;
}

bool processExists(ISimulatorAccess* store, const QString& customer, const QString& name) {
  char yes = 0;
  VEYRA_CHECK(store->SimulationExists(customer, name, &yes), store);
  return yes != 0;
}

long readOnlyStatus(ISimulatorAccess* store, const QString& customer, const QString& name) {
  long status = -1;
  VEYRA_CHECK(store->GetSimulationReadOnlyStatus(customer, name, &status), store);
  return status;
}

QStringList processesOf(ISimulatorAccess* store, const QString& customer) {
  QStringList names;
  unsigned int n = 0;
  VEYRA_CHECK(store->GetAllSimulationsOfCustomer(customer, &names, &n), store);
  return names;
}

bool awaitCustomer(ISimulatorAccess* store, const QString& customer, bool present) {
  for (int i = 0; i < kExistsPolls; ++i)
    if (customerExists(store, customer) == present) return true;
  return false;
}

bool deleteCustomerAsked(ISimulatorAccess* store, const QString& customer) {
  // Comes before any change to the store, so answering No leaves the customer as it was.
  if (hasProductionCalibrations(customer) && !dialogs::askYes(msg::DeleteCustomerWithCalibrations, customer))
    return false;
  for (const QString& name : processesOf(store, customer)) {
    // Both -1 (no mark) and 0 let the deletion go on. The loop looks at the processes before the
    // delete call, so one read-only process keeps the whole customer.
    if (readOnlyStatus(store, customer, name) >= 1) {
      dialogs::showInfo(msg::CustomerHasReadOnly);
      return false;
    }
  }
  VEYRA_CHECK(store->DeleteCustomer(customer), store);
  // False here differs from the refusals above: the delete call succeeded, but the customer was
  // still reported after the last poll.
  return awaitCustomer(store, customer, false);
}

}  // namespace veyra::outputparams
