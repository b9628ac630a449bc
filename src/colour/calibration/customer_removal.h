#pragma once
// Removing a customer from the system database, shared by the calibration database and the
// simulation-process store: inside the caller's write, the curves of the customer's
// production calibrations and simulations that no other customer's row still names, the
// customer (the schema's cascades take its calibrations and simulations), and the bundle
// channels of other customers that named its calibrations.
#include <QString>

#include "services/database/record_set.h"

namespace veyra::calibration {

void removeCustomerRows(sysdb::stores::RecordSet& rs, const QString& customer);

}  // namespace veyra::calibration
