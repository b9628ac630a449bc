#pragma once
// The print surface: the drawing target of every print job. It opens a document on a printer
// and draws pages on it (header, texts, rendered strips, colour blocks, solid rectangles)
// through the colour-managed drawing context; a file printer's pages go into page designs that
// the converter program turns into TIFF files. Coordinates are device pixels of the page.
#include <QString>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/unknown.h"

struct IPrinter;

// The contents of one of the nine header cells.
enum _ECustomHeaderTexts : int {
  eNoText = 0,
  ePage = 1,
  eFilePath = 2,
  eFileName = 3,
  eSequence = 4,
  eTitle = 5,
  eComment = 6,
  eDate = 7,
  eUserHost = 8,
  eCalibration = 9,
};

inline constexpr CLSID CLSID_PrintingOutOfProcess = GUID::parse("{4849549D-B1DB-4C10-B93A-254356B43158}");

struct IPrintingOutOfProcess : IUnknown {
  VEYRA_INTERFACE(IPrintingOutOfProcess, IUnknown, "{CE2071DF-7439-44B3-B7DE-3C0D03C57F18}")
  virtual HRESULT StartDoc(IPrinter* u_pPrinter, const QString& u_bstrJobName, int u_iCount) = 0;
  virtual HRESULT EndDoc() = 0;
  virtual HRESULT StartPage(int u_inPageNr, const QString& u_bstrColorwayName) = 0;
  virtual HRESULT EndPage() = 0;
  // Tenths of a point, sized for a 96-dpi screen.
  virtual HRESULT SelectFont(int u_inPoint, const QString& u_bstrFontName) = 0;
  // A 92-byte font record (LOGFONTW).
  virtual HRESULT SelectFontIndirect(const char* u_pLogFont) = 0;
  virtual HRESULT TextOut(int u_inPosX, int u_inPosY, const QString& u_bstrText, char u_bTransparent) = 0;
  virtual HRESULT GetTextExtent(const QString& u_bstrText, int* u_pinWidth, int* u_pinHeight) = 0;
  // u_uiFormat: Qt's alignment and text flags.
  virtual HRESULT DrawText(const QString& u_bstrText, int u_iLeft, int u_iTop, int u_iRight, int u_iBottom,
                           unsigned int u_uiFormat, char u_boTransparent) = 0;
  virtual HRESULT SetTextColor(double u_dbX, double u_dbY, double u_dbZ) = 0;
  virtual HRESULT DibDraw(const int* u_pBuffer, int u_inWidth, int u_inHeight, int u_inDstPosX, int u_inDstPosY,
                          _ERenderBufferType u_eBufferType) = 0;
  virtual HRESULT DrawColorBlock(int u_inX, int u_inY, const float* u_rvecXYZ, const QString& u_strColorbook,
                                 const QString& u_strColorName, const QString& u_strScreenName,
                                 const QString& u_strMeshlow, double u_dbFactor, char u_boMonitor, char u_boPrinter,
                                 char u_boLabel, double u_dbResX, double u_dbResY, double u_dbZoom) = 0;
  virtual HRESULT AbortPrinting() = 0;
  virtual HRESULT IsPrintingAborted(char* u_pboAborted) = 0;
  virtual HRESULT UseICC(char u_boUseIt) = 0;
  // Nine cells, three 92-byte font records and three colours (red, green, blue, unused).
  virtual HRESULT DrawHeader(const _ECustomHeaderTexts* u_peCells, const unsigned char* u_pHdrFonts, int u_inLFBytes,
                             const unsigned char* u_pHdrColors, int u_inCRBytes, const QString& u_bstrLogoPath,
                             int u_inLogoOrientation, double u_dbLogoHeightMM, const QString& u_bstrPage,
                             const QString& u_bstrUserHost, const QString& u_bstrDate, const QString& u_bstrTitle,
                             const QString& u_bstrComment, const QString& u_bstrCalibration,
                             const QString& u_bstrSequence, const QString& u_bstrPath, const QString& u_bstrName) = 0;
  virtual HRESULT FillSolidRect(int u_inX1, int u_inY1, int u_inW, int u_inH, float u_fX, float u_fY, float u_fZ) = 0;
  virtual HRESULT FillSolidRectDeviceRGB(int u_inX1, int u_inY1, int u_inW, int u_inH, unsigned char u_chR,
                                         unsigned char u_chG, unsigned char u_chB) = 0;
  // TA_LEFT, TA_RIGHT, TA_CENTER.
  virtual HRESULT SetTextAlign(unsigned int u_uiAlign) = 0;
  virtual HRESULT GetTextExtend(const QString& u_bstrText, int* u_pinWidth, int* u_pinHeight) = 0;
  virtual HRESULT SetDrop(double u_dbDropRatio, _EDropKind u_eDropKind) = 0;
  virtual HRESULT SetFilePrinterMode(char u_boIsFilePrinter) = 0;
};
