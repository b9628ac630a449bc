#pragma once
// What an import or export filter tells the module manager about itself: the file
// suffixes it reads or writes, as one text.
#include <QString>

#include "platform/unknown.h"

struct IImportFilterDesc : IUnknown {
  VEYRA_INTERFACE(IImportFilterDesc, IUnknown, "{22084865-6BCA-4FA2-A4F9-4C98AA5F413E}")
  virtual HRESULT GetModuleDesc(int* u_pinNrOfSuffixes, QString* u_pbstrSuffixes) = 0;
};

struct IExportFilterDesc : IUnknown {
  VEYRA_INTERFACE(IExportFilterDesc, IUnknown, "{12DF6606-CC42-4019-9249-62FB0173FEA9}")
  virtual HRESULT GetModuleDesc(int* u_pinNrOfSuffixes, QString* u_pbstrSuffixes) = 0;
};
