#pragma once
// The directory view: a control that collects design and image files for a later job, by
// folder, each file with a tooltip telling its size, drop, resolution, design name and date.
// It changes no file on disk; removing takes a file off the list. It fires no events.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_DirectoryViewCtrl = GUID::parse("{0B3F3EB9-6DBE-4046-95DB-5160888CF816}");

struct IDirectoryViewCtrl : IUnknown {
  VEYRA_INTERFACE(IDirectoryViewCtrl, IUnknown, "{BD0537E1-42FF-480C-8B5D-1C5261AF8E34}")
  // Both answer S_OK: a failure is shown to the user, not returned. Paths compare exactly.
  virtual HRESULT SelectFile(const QString& u_strFile) = 0;
  virtual HRESULT DeleteFile(const QString& u_strFile) = 0;
};
