#pragma once
// The computer's host name and the first IPv4 address it resolves to.
#include <QString>

namespace veyra::lanprops {

struct HostIdentity {
  QString hostName;
  QString ipAddress;  // dotted decimal
};

// Throws CVeyraException 3 when the name cannot be read or has no IPv4 address.
HostIdentity readHostIdentity();

}  // namespace veyra::lanprops
