#pragma once
// The vector objects of a PDF page and the callback of the PDF import front end that
// builds them through the pattern proxy. The front end is an outside component: it owns the
// format of its 8-byte source points, of its matrix and of its colour calibration record;
// only the output of PDF_FixedMatrixTransform binds (two 32-bit signed 16.16 values, x then
// y, in points).
#include <QString>
#include <cstdint>

#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

enum _EVectorPDFPathOpFlags : int {
  VectorPDFPathOp_Invisible = 0,
  VectorPDFPathOp_Stroke = 1,
  VectorPDFPathOp_Fill = 2,
  VectorPDFPathOp_EoFill = 4,
};

enum _EPDFColorSpace : int {
  PDFColorSpace_DeviceGray = 0,
  PDFColorSpace_DeviceRGB = 1,
  PDFColorSpace_DeviceCMYK = 2,
  PDFColorSpace_DeviceN = 3,
  PDFColorSpace_CalGray = 4,
  PDFColorSpace_CalRGB = 5,
  PDFColorSpace_Lab = 6,
  PDFColorSpace_ICCBased = 7,
  PDFColorSpace_Indexed = 8,
  PDFColorSpace_Pattern = 9,
  PDFColorSpace_Separation = 10,
  PDFColorSpace_Unknown = 11,
};

enum _ETextRenderMode : int {
  TextRenderMode_Fill = 0,
  TextRenderMode_Stroke = 1,
  TextRenderMode_FillStroke = 2,
  TextRenderMode_Invisible = 3,
  TextRenderMode_FillAndClip = 4,
  TextRenderMode_StrokeAndClip = 5,
  TextRenderMode_FillStrokeAndClip = 6,
};

// The pen of one path or text run, handed through to the object unchanged.
struct _SimpleGraphicStateStruct {
  _EVectorJoiningMode m_eVecJoiningMode;
  _EVectorLineCap m_eVecLineCapStart;
  _EVectorLineCap m_eVecLineCapEnd;
  _EVectorDashCap m_eVecDashCap;
  double m_dbStrokeWidth;
  double m_dbMiterLimit;
  float m_flFlatness;
  float m_rlDashOffset;
  int m_inDashPatternLen;
  float* m_prlDashPattern;
};

// The style of one text run; the font is a 92-byte LOGFONTW record.
struct _SimpleTextStyleStruct {
  float m_flCharSpacing;
  float m_flWordSpacing;
  _ETextRenderMode m_eRenderMode;
  float m_flFontSizeFactor;
  float m_flHorizScale;
  float m_flTextRise;
  unsigned int m_uiRunOffset;
  unsigned int m_uiRunLength;
  unsigned char* m_pbyLogFont;
  unsigned int m_uiSizeOfLogFont;
  unsigned int m_uiTextStyleErrorFlags;
  char16_t* m_pchErrorFaceName;
  unsigned int m_uiErrorFaceNameSize;
};

// The bytes the proxy lends PDF_PrefGetColorCal; it reads only the grey gamma behind.
inline constexpr unsigned int kPDFColorCalRecordBytes = 256;
inline constexpr unsigned int kPDFColorCalGrayGammaOffset = 36;  // 32-bit signed 16.16

// Implemented by the PDF import front end; called on the caller's thread during an append.
struct IPDFSupportCallback : IUnknown {
  VEYRA_INTERFACE(IPDFSupportCallback, IUnknown, "{FCDF935E-FB4F-4F89-B807-9BD679F3009E}")
  virtual void PDF_FixedMatrixTransform(unsigned char* u_pbyPoint, unsigned char* u_pbyMatrix,
                                        unsigned char* u_pbyTransformedPoint) = 0;
  // Fills a record of kPDFColorCalRecordBytes.
  virtual void PDF_PrefGetColorCal(unsigned char* u_pbyColorCal) = 0;
  virtual void PDF_ConvertCalRGBToXYZ_D65(float* u_pflColor, float (*u_paflXYZ)[3]) = 0;
};

// The PDF path object (VectorPDFPath).
struct IPDFPathVectorObj : IUnknown {
  VEYRA_INTERFACE(IPDFPathVectorObj, IUnknown, "{5E0B7C29-4A61-4F3D-9C85-2D7E1B6F0A93}")
  // Replaces the stored path by the operator records of the buffer; every point goes
  // through the callback with the matrix. The buffer bounds every record.
  virtual HRESULT SetPDFPathDataBuffer(unsigned char* u_pbyBuffer, unsigned int u_uiBufferSize,
                                       unsigned char* u_pMatrix, unsigned int u_uiMatrixSize,
                                       IPDFSupportCallback* u_pPDFSupportCB) = 0;
  // The pen of the path: joins, caps, width, miter limit, dashes and the flatness kept with it.
  virtual HRESULT SetGraphicState(const _SimpleGraphicStateStruct* u_pGState) = 0;
};

// The text object's entry for one PDF text object: one run per text run, each laying out
// the whole string; the model entries of the runs follow one another in the arrays.
struct IPDFTextVectorObj : IUnknown {
  VEYRA_INTERFACE(IPDFTextVectorObj, IUnknown, "{A3D94F61-0C2B-4E7A-B815-6F29C0D7E4B2}")
  virtual HRESULT SetPDFTextData(const QString& u_bstrString, unsigned int u_uiNrOfTextRuns,
                                 const _SimpleTextStyleStruct* u_pTextStyleStructs,
                                 const _SimpleGraphicStateStruct* u_pGStateStructs,
                                 const unsigned int* u_puiNrOfStrokeModels, const unsigned int* u_puiNrOfFillModels,
                                 unsigned int uiNrOfAllStrokeModels, const unsigned int* u_puiStrokeColorValues,
                                 const _EPixmapType* u_peStrokePixmapTypes, const unsigned short* u_pusStrokeModelNrs,
                                 unsigned int uiNrOfAllFillModels, const unsigned int* u_puiFillColorValues,
                                 const _EPixmapType* u_peFillPixmapTypes, const unsigned short* u_pusFillModelNrs,
                                 const double* u_pdbMatrix) = 0;
};

class QPainter;

// Answered by the text object; nothing in the system calls it.
struct ITextObjectSink : IUnknown {
  VEYRA_INTERFACE(ITextObjectSink, IUnknown, "{00543476-AF2F-4D8A-8E61-060FAE1C22F7}")
  virtual HRESULT NotifyTextObject(int, int, int, int) = 0;
  // Every run's outline, as RenderForPreview draws it.
  virtual HRESULT DrawTextOutline(QPainter* u_pGraphics, unsigned int u_crColor, int u_inDashStyle, int u_inViewStartX,
                                  int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                                  double u_dbZoomY) = 0;
};
