/*
 * Reads the host name and address once, in the constructor, and answers both getters from the
 * stored strings, so a later change on the machine does not reach an existing object. If the read
 * fails the constructor throws, and no object with empty values comes into being.
 */
#include "lan_prop_p.h"

#include "framework/out_param.h"
#include "host_identity_p.h"
#include "platform/class_table.h"

namespace veyra::lanprops {

namespace {
constexpr const char* kSourceName = "VeyraLANProp";

// Every failure of the construction carries this object's source name.
HostIdentity readIdentityOrThrow() {
  try {
    return readHostIdentity();
  } catch (...) {
    // Turns whatever was caught into a record, so exceptions of other types also leave as
    // CVeyraException.
    _QVComError record = caughtExceptionRecord(kSourceName, __LINE__);
    setRecordFileName(record, kSourceName);
    throw CVeyraException(record);
  }
}
}  // namespace

CVeyraLANProp::CVeyraLANProp() {
  const HostIdentity id = readIdentityOrThrow();
  hostName_ = id.hostName;
  ipAddress_ = id.ipAddress;
}

HRESULT CVeyraLANProp::GetIPAddress(QString* u_pbstrIPAddress) { return putOut(*this, u_pbstrIPAddress, ipAddress_); }

HRESULT CVeyraLANProp::GetHostName(QString* u_pbstrHostName) { return putOut(*this, u_pbstrHostName, hostName_); }

}  // namespace veyra::lanprops

namespace {
using veyra::lanprops::CVeyraLANProp;
}
VEYRA_REGISTER_CLASS(CVeyraLANProp, "{C54FF7C5-99AC-41EC-88C9-A7D1AC6C862F}", "Halvost.VeyraLANProp.1",
                     "Halvost.VeyraLANProp", "")
