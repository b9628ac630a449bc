#include "lan_prop_p.h"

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

HRESULT CVeyraLANProp::GetIPAddress(QString* u_pbstrIPAddress) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrIPAddress);
  *u_pbstrIPAddress = ipAddress_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraLANProp::GetHostName(QString* u_pbstrHostName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrHostName);
  *u_pbstrHostName = hostName_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::lanprops

namespace {
using veyra::lanprops::CVeyraLANProp;
}
VEYRA_REGISTER_CLASS(CVeyraLANProp, "{C54FF7C5-99AC-41EC-88C9-A7D1AC6C862F}", "Halvost.VeyraLANProp.1",
                     "Halvost.VeyraLANProp", "")
