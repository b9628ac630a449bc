#pragma once
// The network name and IPv4 address of the computer the system runs on.
#include <QString>

#include "platform/unknown.h"

struct IVeyraLANProp : IUnknown {
  VEYRA_INTERFACE(IVeyraLANProp, IUnknown, "{A848EEEB-69A9-40EC-AD9E-5B7091D82290}")
  // The first IPv4 address of the host name, dotted decimal.
  virtual HRESULT GetIPAddress(QString* u_pbstrIPAddress) = 0;
  virtual HRESULT GetHostName(QString* u_pbstrHostName) = 0;
};

constexpr CLSID CLSID_VeyraLANProp = GUID::parse("{C54FF7C5-99AC-41EC-88C9-A7D1AC6C862F}");
