#pragma once
// Print header layout, the built-in TIFF file printers' output settings, the resolution
// and paper-size lists of the printer dialogs and the default printer
// ("Print Header Settings"). There are no default methods.
#include <QString>

#include "platform/unknown.h"

// Size of the stored font record of a header text line (a LOGFONTW).
constexpr int kPrintHeaderFontRecordSize = 92;

struct IPrintHeaderSettings : IUnknown {
  VEYRA_INTERFACE(IPrintHeaderSettings, IUnknown, "{4BA8AC8E-63FA-4B6A-9F35-3EC5A849DDD9}")

  virtual HRESULT SetLeftTop(int u_inCell) = 0;
  virtual HRESULT GetLeftTop(int* u_pinCell) = 0;
  virtual HRESULT SetMiddleTop(int u_inCell) = 0;
  virtual HRESULT GetMiddleTop(int* u_pinCell) = 0;
  virtual HRESULT SetRightTop(int u_inCell) = 0;
  virtual HRESULT GetRightTop(int* u_pinCell) = 0;
  virtual HRESULT SetLeftMiddle(int u_inCell) = 0;
  virtual HRESULT GetLeftMiddle(int* u_pinCell) = 0;
  virtual HRESULT SetMiddleMiddle(int u_inCell) = 0;
  virtual HRESULT GetMiddleMiddle(int* u_pinCell) = 0;
  virtual HRESULT SetRightMiddle(int u_inCell) = 0;
  virtual HRESULT GetRightMiddle(int* u_pinCell) = 0;
  virtual HRESULT SetLeftBottom(int u_inCell) = 0;
  virtual HRESULT GetLeftBottom(int* u_pinCell) = 0;
  virtual HRESULT SetMiddleBottom(int u_inCell) = 0;
  virtual HRESULT GetMiddleBottom(int* u_pinCell) = 0;
  virtual HRESULT SetRightBottom(int u_inCell) = 0;
  virtual HRESULT GetRightBottom(int* u_pinCell) = 0;
  virtual HRESULT SetColorLine1(int u_inColor) = 0;
  virtual HRESULT GetColorLine1(int* u_pinColor) = 0;
  virtual HRESULT SetColorLine2(int u_inColor) = 0;
  virtual HRESULT GetColorLine2(int* u_pinColor) = 0;
  virtual HRESULT SetColorLine3(int u_inColor) = 0;
  virtual HRESULT GetColorLine3(int* u_pinColor) = 0;
  // Font records of kPrintHeaderFontRecordSize bytes; another size is refused with
  // E_INVALIDARG and nothing is copied.
  virtual HRESULT SetFont1(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT GetFont1(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT SetFont2(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT GetFont2(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT SetFont3(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT GetFont3(char* u_pchFont, int u_inSize) = 0;
  virtual HRESULT SetUsePaperSize(char u_boUsePaperSize) = 0;
  virtual HRESULT GetUsePaperSize(char* u_pboPaperSize) = 0;
  virtual HRESULT SetPaperWidth(double u_dbPaperWidth) = 0;
  virtual HRESULT GetPaperWidth(double* u_pdbPaperWidth) = 0;
  virtual HRESULT SetPaperHeight(double u_dbPaperHeight) = 0;
  virtual HRESULT GetPaperHeight(double* u_pdbPaperHeight) = 0;
  virtual HRESULT SetRes(double u_dbRes) = 0;
  virtual HRESULT GetRes(double* u_pdbRes) = 0;
  virtual HRESULT SetStripOrientedImage(char u_boStrip) = 0;
  virtual HRESULT GetStripOrientedImage(char* u_pboStrip) = 0;
  virtual HRESULT SetCompress(char u_boCompress) = 0;
  virtual HRESULT GetCompress(char* u_pboCompress) = 0;
  virtual HRESULT GetDir(QString* u_pbstrName) = 0;
  virtual HRESULT SetDir(const QString& u_bstrName) = 0;
  virtual HRESULT GetFileName(QString* u_pbstrName) = 0;
  virtual HRESULT SetFileName(const QString& u_bstrName) = 0;
  virtual HRESULT GetRGBProfileName(QString* u_pbstrName) = 0;
  virtual HRESULT SetRGBProfileName(const QString& u_bstrName) = 0;
  virtual HRESULT SetShowHeader(char u_boShowHeader) = 0;
  virtual HRESULT GetShowHeader(char* u_pboShowHeader) = 0;
  virtual HRESULT SetColorInfo(char u_boColorInfo) = 0;
  virtual HRESULT GetColorInfo(char* u_pboColorInfo) = 0;
  virtual HRESULT SetColorName(char u_boColorName) = 0;
  virtual HRESULT GetColorName(char* u_pboColorName) = 0;
  virtual HRESULT SetPrinter(char u_boPrinter) = 0;
  virtual HRESULT GetPrinter(char* u_pboPrinter) = 0;
  virtual HRESULT SetMonitor(char u_boMonitor) = 0;
  virtual HRESULT GetMonitor(char* u_pboMonitor) = 0;
  virtual HRESULT SetMeshlow(char u_boMeshlow) = 0;
  virtual HRESULT GetMeshlow(char* u_pboMeshlow) = 0;
  virtual HRESULT SetFontSize(int u_inFontSize) = 0;
  virtual HRESULT GetFontSize(int* u_pinFontSize) = 0;
  virtual HRESULT GetLabProfileName(QString* u_pbstrName) = 0;
  virtual HRESULT SetLabProfileName(const QString& u_bstrName) = 0;

  // The lists are kept sorted (resolutions by value, paper sizes by name) whenever the
  // group is written, so an entry number may name another entry after a Set.
  virtual HRESULT GetNrOfResEntries(unsigned short* u_pusNrOfEntries) = 0;
  virtual HRESULT GetResByNr(unsigned short u_usNr, double* u_pdbResDPI) = 0;
  virtual HRESULT SetResByNr(unsigned short u_usNr, double u_dbResDPI) = 0;
  virtual HRESULT AppendRes(double u_dbRes) = 0;
  virtual HRESULT RemoveRes(unsigned short u_usNr) = 0;  // in memory until the next write
  virtual HRESULT GetNrOfPaperSizes(unsigned short* u_pusNrOfPaperSizes) = 0;
  virtual HRESULT GetPaperSizeByNr(unsigned short u_usNr, QString* u_pbstrName, double* u_pdbWidthMM,
                                   double* u_pdbHeightMM) = 0;
  virtual HRESULT SetPaperSizeByNr(unsigned short u_usNr, const QString& u_bstrName, double u_dbWidthMM,
                                   double u_dbHeightMM) = 0;
  virtual HRESULT AppendPaperSize(const QString& u_bstrName, double u_dbWidthMM, double u_dbHeightMM) = 0;
  virtual HRESULT RemovePaperSize(unsigned short u_usNr) = 0;  // in memory until next write
  virtual HRESULT GetDefaultPrinter(QString* u_pbstrName) = 0;
  virtual HRESULT SetDefaultPrinter(const QString& u_bstrName) = 0;

 protected:
  ~IPrintHeaderSettings() = default;
};
