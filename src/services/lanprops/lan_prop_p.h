#pragma once
// The LAN properties object: host name and IPv4 address, read once at construction.
#include "framework/interfaces/lan_properties.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::lanprops {

class CVeyraLANProp : public ComObject<CVeyraLANProp, IVeyraLANProp, CQVErrorImpl> {
 public:
  // Throws CVeyraException 3 (with this file's name) when the identity cannot be read.
  CVeyraLANProp();

  HRESULT GetIPAddress(QString* u_pbstrIPAddress) override;
  HRESULT GetHostName(QString* u_pbstrHostName) override;

 private:
  QString hostName_;
  QString ipAddress_;
};

}  // namespace veyra::lanprops
