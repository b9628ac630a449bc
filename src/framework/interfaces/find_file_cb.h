#pragma once
// The callback of CFileArchiver::FindAll: told each file found.
#include <QString>

#include "platform/unknown.h"

struct IFindFileCB : IUnknown {
  VEYRA_INTERFACE(IFindFileCB, IUnknown, "{6B1E4C2A-3F57-4D8E-9A61-0C2D7E5B9F14}")
  // The full path of one file; valid during the call only. The result is ignored.
  virtual HRESULT FileFound(const QString& u_bstrPath) = 0;
};
