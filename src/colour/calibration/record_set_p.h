#pragma once
// The calibration database writes through the system database's shared record set and
// write rule.
#include "services/database/record_set.h"

namespace veyra::calibration {

using sysdb::stores::asByte;
using sysdb::stores::asFlag;
using sysdb::stores::asFloat;
using sysdb::stores::asInt;
using sysdb::stores::asText;
using sysdb::stores::deferEvent;
using sysdb::stores::RecordSet;
using sysdb::stores::takeCommittedEvents;
using sysdb::stores::WriteTransaction;

}  // namespace veyra::calibration
