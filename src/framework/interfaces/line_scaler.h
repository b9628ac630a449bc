/*
 * Defines the contract through which callers resample ILineData lines, together with the creation
 * modes and the class id of the implementation. DoScale and its sub-pixel, non-repeating and
 * package variants read one source line, whereas DoScaleAntiAlias, DoScaleColor and
 * DoFrameAndScale take an array of source lines and its count. Each call names one destination
 * line and the start and length of the run within it.
 */
#pragma once
// The line scaler: nearest-neighbour resampling of one line into a run of another, the
// source taken as one cycle of the repeat; dilation and area reduction in further modes.
#include "framework/interfaces/line_data.h"

struct ILineScaler : IUnknown {
  VEYRA_INTERFACE(ILineScaler, IUnknown, "{C7141DD1-AC0F-11D3-94F0-00902788D7C1}")
  virtual HRESULT DoScale(ILineData* u_pSrcLine, int u_inSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLine,
                          int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor, char u_bFitToCenter,
                          char u_bOptimize) = 0;
  // The source start is a double, so a position such as 10.5 keeps its fraction; passed to DoScale
  // it would be converted to 10.
  virtual HRESULT DoScaleSubPixels(ILineData* u_pSrcLine, double u_dbSrcStart, int u_inAbsoluteSrcDrop,
                                   ILineData* u_pDstLine, int u_inDstStart, unsigned int u_uiDstPixels,
                                   double u_dbScaleFactor, char u_bFitToCenter, char u_bOptimize) = 0;
  // Starts are unsigned here, unlike in DoScale: a start of -1 would arrive as 4294967295, so
  // callers bring it into range first.
  virtual HRESULT DoScaleAntiAlias(ILineData** u_ppISrcLines, unsigned int u_uiNrOfSrcLines, unsigned int u_uiSrcStart,
                                   ILineData* u_pIDstLine, unsigned int u_uiDstStart, double* u_pdbLeftEdge,
                                   double* u_pdbRightEdge, unsigned int u_uiPixels, unsigned int u_uiLines,
                                   double u_dbLowerEdge, double u_dbUpperEdge, long u_boAntiAlias) = 0;
  // The parameter list equals that of DoScaleAntiAlias, so the compiler cannot notice a call to
  // the wrong one.
  virtual HRESULT DoScaleColor(ILineData** u_ppISrcLines, unsigned int u_uiNrOfSrcLines, unsigned int u_uiSrcStart,
                               ILineData* u_pIDstLine, unsigned int u_uiDstStart, double* u_pdbLeftEdge,
                               double* u_pdbRightEdge, unsigned int u_uiPixels, unsigned int u_uiLines,
                               double u_dbLowerEdge, double u_dbUpperEdge, long u_boAntiAlias) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
  virtual HRESULT DoScaleWithoutRepeating(ILineData* u_pSrcLine, int u_inSrcStart, ILineData* u_pDstLine,
                                          int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor,
                                          char u_bFitToCenter, char u_bOptimize) = 0;
  // Two drops and a change index stand where DoScale takes a single drop.
  virtual HRESULT DoFrameAndScale(ILineData** u_ppISrcLines, unsigned int u_uiNrOfSrcLines, int u_inSrcStart,
                                  int u_inAbsoluteSrcDrop1, int u_inAbsoluteSrcDrop2, int u_inDropChangeIdx,
                                  ILineData* u_pIDstLine, int u_inDstStart, unsigned int u_uiDstPixels,
                                  double u_dbScaleFactor, int* u_pinDistanceTable, unsigned int u_uiMaxFrameSize,
                                  char u_boFlat) = 0;
  // The package offset and file height are adjacent integers, so swapping them still compiles.
  virtual HRESULT DoScaleForSecPkg(ILineData* u_pSrcLineData, int u_inPkgOffsetY, unsigned int u_uiFileHeight,
                                   int u_inSrcStart, int u_inAbsoluteSrcDrop, ILineData* u_pDstLineData,
                                   int u_inDstStart, unsigned int u_uiDstPixels, double u_dbScaleFactor,
                                   char u_bFitToCenter, char u_bOptimize) = 0;
};

// Modes of the creation record {mode, _EPixmapType}.
enum _ELineScalerMode : int {
  // The numbers are written out because the mode travels as a value in the creation record.
  LineScalerMode_Scale = 0,
  LineScalerMode_AntiAlias = 1,
  LineScalerMode_Color = 2,
};

constexpr CLSID CLSID_LineScaler = GUID::parse("{CC3A1B8F-ABF2-11D3-94F0-00902788D7C1}");
