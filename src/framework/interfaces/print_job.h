#pragma once
// A print job as the print engine reads it (IPrinterJob), and the engine (IUlvaran), which
// prints one document per colorway of the job: page tiles of the printed area at the scale,
// rendered in bands, with the header on every page and the colour blocks beside the print-out
// or on pages of their own.
#include <QString>

#include <cstdint>

#include "framework/interfaces/printing_out_of_process.h"
#include "platform/unknown.h"

struct IPattern;
struct IPrinter;
struct IProgress;

inline constexpr CLSID CLSID_Ulvaran = GUID::parse("{7E7AC626-4EC8-40DE-AFD4-4AFA1241CBDA}");

inline constexpr int kHeaderCells = 9;
inline constexpr int kHeaderLines = 3;

struct IPrinterJob : IUnknown {
  VEYRA_INTERFACE(IPrinterJob, IUnknown, "{15076EE7-2983-4E30-8D65-A76C4DFAA374}")
  // Nothing happens for a null out pointer.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT GetPrinterObj(IPrinter** u_ppPrinter) = 0;
  virtual HRESULT GetFontName(QString* u_pbstrName) = 0;
  virtual HRESULT GetUser(QString* u_pbstrUser) = 0;
  virtual HRESULT GetTitle(QString* u_pbstrTitle) = 0;
  virtual HRESULT GetComment(QString* u_pbstrComment) = 0;
  virtual HRESULT IsHeaderToPrint(long* u_plOn) = 0;
  virtual HRESULT IsColorBlockToPrint(long* u_plOn) = 0;
  virtual HRESULT IsColorNameToPrint(long* u_plOn) = 0;
  virtual HRESULT GetPOWidthFP(double* u_pdbValue) = 0;
  virtual HRESULT GetPOHeightFP(double* u_pdbValue) = 0;
  virtual HRESULT GetStartXFP(double* u_pdbValue) = 0;
  virtual HRESULT GetStartYFP(double* u_pdbValue) = 0;
  virtual HRESULT GetScaleFactor(double* u_pdbPercent) = 0;
  // The job's own array (valid while the job lives) and its count; empty prints all pages.
  virtual HRESULT GetPagesToPrint(const int** u_ppPages, int* u_pinCount) = 0;
  virtual HRESULT GetNumberOfColorwaysToPrint(int* u_pinCount) = 0;
  // Copies the colorway numbers into the caller's array of the count.
  virtual HRESULT GetColorwaysToPrint(int* u_pinColorways) = 0;
  virtual HRESULT SetHeaderCells(const _ECustomHeaderTexts* u_peCells) = 0;
  virtual HRESULT GetHeaderCells(_ECustomHeaderTexts* u_peCells) = 0;
  // Three 92-byte font records.
  virtual HRESULT SetHeaderFonts(const unsigned char* u_pFonts) = 0;
  virtual HRESULT GetHeaderFonts(unsigned char* u_pFonts) = 0;
  // Three colours 0x00BBGGRR.
  virtual HRESULT SetHeaderColors(const std::uint32_t* u_pColors) = 0;
  virtual HRESULT GetHeaderColors(std::uint32_t* u_pColors) = 0;
  virtual HRESULT SetHeaderHeightMM(double u_dbHeight) = 0;
  virtual HRESULT GetHeaderHeightMM(double* u_pdbHeight) = 0;
  virtual HRESULT SetLogo(const QString& u_bstrPath, int u_inOrientation) = 0;
  // The path only when its pointer is not null; the orientation always.
  virtual HRESULT GetLogo(QString* u_pbstrPath, int* u_pinOrientation) = 0;
  virtual HRESULT IsMeshlowToPrint(long* u_plOn) = 0;
  virtual HRESULT GetFontFactor(double* u_pdbFactor) = 0;
  virtual HRESULT GetFenwarp(IProgress** u_ppProgress, unsigned int* u_puiCmdID) = 0;
  virtual HRESULT IsOnePageUsed(long* u_plOn) = 0;
  virtual HRESULT IsGammutToPrint(long* u_plPrinter, long* u_plMonitor) = 0;
};

struct IUlvaran : IUnknown {
  VEYRA_INTERFACE(IUlvaran, IUnknown, "{F5162635-6D12-4125-BD55-6E65978DF214}")
  virtual HRESULT VeyraSetJob(IPrinterJob* u_pJob) = 0;
  virtual HRESULT VeyraStartJob() = 0;
};
