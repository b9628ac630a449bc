#pragma once
// The application's printer manager and its printers: the CUPS queues numbered 0..n-1, then
// the two file printers "Print to Tiff RGB" (n) and "Print to Tiff Lab" (n+1), and the last
// used printer. The manager informs its observers (IObserving) with
// ObserverEvent_LastUsedPrinterChanged and ObserverEvent_PrinterProfileChanged.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QtEndian>

#include "platform/guid.h"
#include "platform/unknown.h"

class CVeyraAppItf;
class QPaintDevice;
class QWidget;

inline constexpr CLSID CLSID_PrinterMgr = GUID::parse("{D929352E-1D10-11D5-8967-00104B4A123F}");
inline constexpr CLSID CLSID_Printer = GUID::parse("{D9293533-1D10-11D5-8967-00104B4A123F}");
inline constexpr CLSID CLSID_FilePrinter = GUID::parse("{0CC9CA1D-3DC4-488A-9343-7EB692B40D5C}");

// A printer's device settings, edited in place by the holders of GetDevMode. A file printer
// uses only the orientation.
struct VeyraDevMode {
  short orientation = 1;  // 1 portrait, 2 landscape
  short paperCode = 0;    // the Windows paper code of the queue's paper; 0 none, 256 user-defined
  int paperWidth = 0;     // the paper in tenths of a millimetre, portrait
  int paperLength = 0;
  short printQuality = 0;  // dots per inch across; 0 the queue's default
  short yResolution = 0;
  short copies = 1;
  short color = 2;  // 1 monochrome, 2 colour
};

// The byte form of GetDevModeRemote and CopyFrom: the eight fields in order, little-endian
// (16-bit, 16-bit, 32-bit, 32-bit, then four 16-bit).
inline constexpr qsizetype kDevModeBytes = 20;

inline QByteArray devModeBytes(const VeyraDevMode& m) {
  QByteArray b(kDevModeBytes, '\0');
  auto* p = reinterpret_cast<uchar*>(b.data());
  qToLittleEndian<qint16>(m.orientation, p);
  qToLittleEndian<qint16>(m.paperCode, p + 2);
  qToLittleEndian<qint32>(m.paperWidth, p + 4);
  qToLittleEndian<qint32>(m.paperLength, p + 8);
  qToLittleEndian<qint16>(m.printQuality, p + 12);
  qToLittleEndian<qint16>(m.yResolution, p + 14);
  qToLittleEndian<qint16>(m.copies, p + 16);
  qToLittleEndian<qint16>(m.color, p + 18);
  return b;
}

// False, and nothing read, for a block shorter than kDevModeBytes.
inline bool devModeFromBytes(const QByteArray& b, VeyraDevMode* m) {
  if (b.size() < kDevModeBytes) return false;
  const auto* p = reinterpret_cast<const uchar*>(b.constData());
  m->orientation = qFromLittleEndian<qint16>(p);
  m->paperCode = qFromLittleEndian<qint16>(p + 2);
  m->paperWidth = qFromLittleEndian<qint32>(p + 4);
  m->paperLength = qFromLittleEndian<qint32>(p + 8);
  m->printQuality = qFromLittleEndian<qint16>(p + 12);
  m->yResolution = qFromLittleEndian<qint16>(p + 14);
  m->copies = qFromLittleEndian<qint16>(p + 16);
  m->color = qFromLittleEndian<qint16>(p + 18);
  return true;
}

// Paper number -1: the current paper of the device settings.
inline constexpr unsigned int kCurrentPaper = 0xFFFFFFFFu;

// One printer. Paper sizes are in tenths of a millimetre, the printable area in inches, a
// file printer's page in tenths of a millimetre (GetFileSize) or millimetres (SetFileSize).
// What a kind of printer does not do answers E_NOTIMPL.
struct IPrinter : IUnknown {
  VEYRA_INTERFACE(IPrinter, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F101}")
#define VEYRA_PRINTER_NOTIMPL \
  { return E_NOTIMPL; }
  virtual HRESULT GetName(QString*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetCommunicationPort(QString*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetDevice(QString*) VEYRA_PRINTER_NOTIMPL;
  // No device contexts on Linux: a job draws on GetPaintDevice.
  virtual HRESULT GetHDC(void**) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT ReleaseHDC(void**) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetDriver(QString*) VEYRA_PRINTER_NOTIMPL;
  // Status 1 when the user confirmed, else 2.
  virtual HRESULT ShowProperties(QWidget*, int*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetResolutionDPI(unsigned int*, unsigned int*) VEYRA_PRINTER_NOTIMPL;
  // kCurrentPaper: a queue's text 424; a file printer answers its output path for any number.
  virtual HRESULT GetPaperName(unsigned int, QString*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetNrOfSupportedPapers(unsigned int*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetPaperSize(unsigned int, QPoint*) VEYRA_PRINTER_NOTIMPL;
  // kCurrentPaper (as unsigned) when the current paper is not in the list.
  virtual HRESULT GetCurrentPaperNr(unsigned int*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetPrintableAreaInfo(double*, double*, double*, double*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetOrientation(short*) VEYRA_PRINTER_NOTIMPL;
  // The printer's own record, created first when missing; valid while the printer lives.
  virtual HRESULT GetDevMode(VeyraDevMode**) VEYRA_PRINTER_NOTIMPL;
  // A copy of the record in its byte form.
  virtual HRESULT GetDevModeRemote(QByteArray*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetLocation(QString*) VEYRA_PRINTER_NOTIMPL;
  // "Busy", "Ready", or "Stopped" for a queue that holds its jobs (GetStopReason says why);
  // "Gone" for a queue CUPS no longer has.
  virtual HRESULT GetStatus(QString*) VEYRA_PRINTER_NOTIMPL;
  // The chosen profile, else the default; empty when the printer has none.
  virtual HRESULT GetICMPath(QString*) VEYRA_PRINTER_NOTIMPL;
  // A queue: its number among the usable queues; a file printer: 0 RGB, 1 Lab.
  virtual HRESULT SetPrinterInfo2(int) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetUseICC(char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetUseICC(char) VEYRA_PRINTER_NOTIMPL;
  // Every profile followed by the delimiter; null when there is none.
  virtual HRESULT GetICMProfiles(QChar, QString*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT CopyFrom(IPrinter*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetICMProfile(const QString&) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetResolutionDPI(unsigned int, unsigned int, char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetFilePixel(unsigned int, unsigned int) VEYRA_PRINTER_NOTIMPL;
  // A file printer's file name and folder.
  virtual HRESULT GetAdditionalInfo(QString*, QString*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT IsLab(char*) VEYRA_PRINTER_NOTIMPL;
  // True for the system's own file printers, whose pages become design files.
  virtual HRESULT IsFilePrinter(char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetFileSize(double*, double*) VEYRA_PRINTER_NOTIMPL;
  // A file printer's page in pixels, oriented.
  virtual HRESULT GetFilePixel(unsigned int*, unsigned int*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT IsUsedPaperSize(char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT IsStripOrientedImage(char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT IsCompressed(char*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetResolutionDbDPI(double*, double*) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetFileSize(double, double) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT SetSpecialPreview(char) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetSpecialPreview(char*) VEYRA_PRINTER_NOTIMPL;

  // What a job draws on (a queue's QPrinter with the device settings applied), owned by the
  // printer; it stands in for the printer's device context.
  virtual HRESULT GetPaintDevice(QPaintDevice**) VEYRA_PRINTER_NOTIMPL;
  // The profile the printer prints through now (empty with ICC off), and whether it is one of
  // the system's own printer profiles.
  virtual HRESULT GetActiveICMProfilePath(QString*, char*) VEYRA_PRINTER_NOTIMPL;
  // A queue reads its papers and state from the spooler again (a queue may be made again with
  // other papers, or stopped, while the program runs). When the record's paper is not offered
  // any more the record takes the queue's default paper and the first text names the paper it
  // had, the second the one taken; both are empty otherwise.
  virtual HRESULT RefreshQueue(QString*, QString*) VEYRA_PRINTER_NOTIMPL;
  // Why a stopped queue holds its jobs, as the spooler says; empty when it gives no reason.
  virtual HRESULT GetStopReason(QString*) VEYRA_PRINTER_NOTIMPL;
  // A file printer's last print that took another name than its own (which existed): the
  // file written, empty when the print kept its name. Set by the job, read where it ends.
  virtual HRESULT SetWrittenElsewhere(const QString&) VEYRA_PRINTER_NOTIMPL;
  virtual HRESULT GetWrittenElsewhere(QString*) VEYRA_PRINTER_NOTIMPL;
#undef VEYRA_PRINTER_NOTIMPL
};

struct IPrinterMgr : IUnknown {
  VEYRA_INTERFACE(IPrinterMgr, IUnknown, "{D929352D-1D10-11D5-8967-00104B4A123F}")
  // Reads the queues again and forgets the cached printers; answers the number of printers.
  virtual HRESULT LoadInstalledPrinters(unsigned int* puiSize) = 0;
  // 0 before the first load.
  virtual HRESULT GetNrOfPrinters(unsigned int* puiValue) = 0;
  // The same object for the same number until the next load; error 5 past the end.
  virtual HRESULT GetPrinterObj(unsigned int uiNr, IPrinter** ppPrinter) = 0;
  // Informs the observers, also when the number does not change.
  virtual HRESULT SetLastUsedPrinter(int inNr) = 0;
  // Negative when no printer was used yet.
  virtual HRESULT GetLastUsedPrinter(int* pinNr) = 0;
  // The system's default queue; its number is n+2 (and the call fails) when it is not listed.
  virtual HRESULT FindDefaultPrinter(IPrinter** ppPrinter, unsigned int* puiNr) {
    (void)ppPrinter, (void)puiNr;
    return E_NOTIMPL;
  }
  // Ours: reads the queues again as CUPS has them now (one added or deleted while the program
  // runs) and keeps the printer objects of the queues still listed, and of the file printers,
  // under their new numbers; the last used printer follows its printer. Answers the number of
  // printers.
  virtual HRESULT RefreshInstalledPrinters(unsigned int* puiSize) {
    (void)puiSize;
    return E_NOTIMPL;
  }
};

// The application interface's printer-manager accessor: the printer manager without an
// added reference, or null. The application installs it beside its interface object.
using PrinterMgrAccessor = IPrinterMgr* (*)(CVeyraAppItf* app);
