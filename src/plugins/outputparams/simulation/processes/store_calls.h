#pragma once
// The simulation-process store and the calibration database as the library and its tree call
// them: the published services (a missing one is error 3), answers unwrapped, failures thrown
// as CVeyraException with the store's record.
#include <QString>
#include <QStringList>

#include "platform/com_ptr.h"

struct ISimulatorAccess;

namespace veyra::outputparams {

// The names stored processes may take: the width of the stored name column.
inline constexpr int kMaxProcessName = 50;

ComPtr<ISimulatorAccess> publishedStore();
bool customerExists(ISimulatorAccess* store, const QString& customer);
bool processExists(ISimulatorAccess* store, const QString& customer, const QString& name);
// The process's read-only mark, or with an empty name the customer's default mark; -1 for none.
long readOnlyStatus(ISimulatorAccess* store, const QString& customer, const QString& name);
QStringList processesOf(ISimulatorAccess* store, const QString& customer);
// Asks CustomerExists until it answers `present`, at most 52 times; true when it did.
bool awaitCustomer(ISimulatorAccess* store, const QString& customer, bool present);

// Deletes a stored customer with its processes and calibrations, as both the tree and the
// library do: question 41 when the calibration database holds production calibrations of the
// customer (No keeps it), info 39 when any of its processes is read-only. True when it is gone.
bool deleteCustomerAsked(ISimulatorAccess* store, const QString& customer);

}  // namespace veyra::outputparams
