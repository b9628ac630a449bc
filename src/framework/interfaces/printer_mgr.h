#pragma once
// The application's printer manager and its printers: the last used printer, its ICC
// profile, whether it takes Lab data, and what a print job draws on. The manager informs
// its observers (IObserving) with ObserverEvent_LastUsedPrinterChanged and
// ObserverEvent_PrinterProfileChanged.
#include <QByteArray>
#include <QString>

#include "platform/unknown.h"

class CVeyraAppItf;
class QPaintDevice;

struct IPrinter : IUnknown {
  VEYRA_INTERFACE(IPrinter, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F101}")
  // What a job draws on (a QPrinter for CUPS or PDF output), owned by the printer; it
  // stands in for the printer's device context.
  virtual HRESULT GetPaintDevice(QPaintDevice** ppDevice) {
    (void)ppDevice;
    return E_NOTIMPL;
  }
  // True for the system's own file printers, whose pages become design files.
  virtual HRESULT IsFilePrinter(char* pboFilePrinter) {
    (void)pboFilePrinter;
    return E_NOTIMPL;
  }
  // Dots per inch across and down.
  virtual HRESULT GetResolutionDbDPI(double* pdbX, double* pdbY) {
    (void)pdbX, (void)pdbY;
    return E_NOTIMPL;
  }
  virtual HRESULT IsLab(char* pboLab) = 0;
  // A file printer's page size in pixels.
  virtual HRESULT GetFilePixel(unsigned int* puiWidth, unsigned int* puiHeight) {
    (void)puiWidth, (void)puiHeight;
    return E_NOTIMPL;
  }
  // Index -1: the output name of a file printer.
  virtual HRESULT GetPaperName(unsigned int uiIndex, QString* pbstrName) {
    (void)uiIndex, (void)pbstrName;
    return E_NOTIMPL;
  }
  // Empty when the printer has no profile.
  virtual HRESULT GetICMPath(QString* pbstrPath) = 0;
  // The profile the printer prints through now, and whether it is one of the system's own
  // printer profiles.
  virtual HRESULT GetActiveICMProfilePath(QString* pbstrPath, char* pboOwnProfile) {
    (void)pbstrPath, (void)pboOwnProfile;
    return E_NOTIMPL;
  }
  // The printer's current device mode; a file printer's carries the converter's path
  // (UTF-16) at byte 256 and the printer's name (UTF-16) at byte 1850.
  virtual HRESULT GetDevMode(QByteArray* pDevMode) {
    (void)pDevMode;
    return E_NOTIMPL;
  }
};

struct IPrinterMgr : IUnknown {
  VEYRA_INTERFACE(IPrinterMgr, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F102}")
  // Negative when no printer was used yet.
  virtual HRESULT GetLastUsedPrinter(int* pinPrinter) = 0;
  virtual HRESULT GetPrinterObj(int inPrinter, IPrinter** ppPrinter) = 0;
  // How many printers the manager knows; they are numbered from 0.
  virtual HRESULT GetNrOfPrinters(int* pinCount) {
    (void)pinCount;
    return E_NOTIMPL;
  }
};

// The application interface's printer-manager accessor: the printer manager without an
// added reference, or null. The application installs it beside its interface object.
using PrinterMgrAccessor = IPrinterMgr* (*)(CVeyraAppItf* app);
