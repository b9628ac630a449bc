#pragma once
// The application's printer manager as the colour transform manager follows it: the last
// used printer, its ICC profile and whether it takes Lab data. The manager informs its
// observers (IObserving) with ObserverEvent_LastUsedPrinterChanged and
// ObserverEvent_PrinterProfileChanged.
#include <QString>

#include "platform/unknown.h"

class CVeyraAppItf;

struct IPrinter : IUnknown {
  VEYRA_INTERFACE(IPrinter, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F101}")
  // Empty when the printer has no profile.
  virtual HRESULT GetICMPath(QString* pbstrPath) = 0;
  virtual HRESULT IsLab(char* pboLab) = 0;
};

struct IPrinterMgr : IUnknown {
  VEYRA_INTERFACE(IPrinterMgr, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F102}")
  // Negative when no printer was used yet.
  virtual HRESULT GetLastUsedPrinter(int* pinPrinter) = 0;
  virtual HRESULT GetPrinterObj(int inPrinter, IPrinter** ppPrinter) = 0;
};

// The application interface's printer-manager accessor: the printer manager without an
// added reference, or null. The application installs it beside its interface object.
using PrinterMgrAccessor = IPrinterMgr* (*)(CVeyraAppItf* app);
