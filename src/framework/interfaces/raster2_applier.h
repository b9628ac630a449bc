#pragma once
// The screening engine: density lines of one screen become halftone lines (bytes 255 or 0)
// in the screen's raster mode, with the raster fitted to the repeat; and its creation record.
#include <QString>
#include <cstdint>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/output_param_reg.h"
#include "platform/unknown.h"

// In memory only: the dot file is a QString, so Create checks the record's size instead of
// reading 104 bytes.
struct _Raster2ApplierCreateInfo {
  std::uint32_t uiReserved = 0;
  double dbSrcWidth = 0;          // mm
  double dbSrcHeight = 0;         // mm
  double dbSrcDrop = 0;           // mm
  double dbResX = 0;              // destination pixels per mm across lines
  double dbResY = 0;              // along lines
  double dbRasterSize = 0;        // lines per cm
  double dbRasterAngle = 0;       // degrees
  double dbFormFactor = 100;      // per cent, 100 = round
  std::uint32_t uiFeedShift = 0;  // destination columns per repeat
  double dbRasterLevel = 0;       // per cent, two-level threshold
  _ERasterMode eRasterMode = RasterMode_2Level;
  _ERasterCorr eRasterCorrection = RasterCorr_None;
  QString bstrDotFilename;  // design file of a user-defined cell
  unsigned char boScaleOnly = 0;
};

struct IRaster2Applier : IUnknown {
  VEYRA_INTERFACE(IRaster2Applier, IUnknown, "{7D5C31A2-4E8B-4F06-9B1D-2A6E0C93F415}")
  // Fits the raster to the repeat: the destination size and the resolutions it needs (either
  // resolution pointer may be null). S_FALSE for the rotated cells, S_OK otherwise.
  virtual HRESULT CorrectParametersAndCalcSizes(int u_inSrcWidthPixels, int u_inSrcHeightPixels, double u_dbSrcWidth,
                                                double u_dbSrcHeight, double u_dbSrcDrop, unsigned int* u_puiDstWidth,
                                                unsigned int* u_puiDstHeight, double* u_pdbResX, double* u_pdbResY,
                                                char u_boSrcWillBeZoomed) = 0;
  // Screens one design line (column u_uiLineNr from row 0).
  virtual HRESULT Do(unsigned int u_uiLineNr, ILineData* u_pSrcLineData, ILineData* u_pDstLineData,
                     unsigned int u_uiSrcPixels, unsigned int u_uiDstPixels, const unsigned short* u_pGraph,
                     unsigned int* u_puiPixelsSet) = 0;
  // Screens u_uiDstPixels pixels of column u_inStartXFP from row u_inStartYFP; the curve has
  // 256 entries of 12-bit tones, indexed by density.
  virtual HRESULT Do2(int u_inStartXFP, int u_inStartYFP, const unsigned char* u_pSrcLineData,
                      unsigned char* u_pDstLineData, unsigned int u_uiSrcPixels, unsigned int u_uiDstPixels,
                      const unsigned short* u_pGraph, unsigned int* u_puiPixelsSet) = 0;
  // Screens a row-major 8-bit tile in place, with noise: the random tables hold 4096
  // probabilities in 1/4096, indexed by tone. A null curve reads density as tone.
  virtual HRESULT DoSimulate(int u_inStartXFP, int u_inStartYFP, unsigned char* u_pl08Buffer, int u_inBufferW,
                             int u_inBufferH, const unsigned short* u_pusRandomDark,
                             const unsigned short* u_pusRandomLight, const unsigned short* u_pusGraph) = 0;
  // Copies parameters and cell into a strategy of the same kind; failures are thrown.
  virtual void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) = 0;
  // The user-defined cell (both copies, GetCellMemorySize bytes).
  virtual void GetCellBuffer(unsigned short* u_pusBuffer) = 0;
  virtual void SetCellBuffer(char u_boSet, const unsigned short* u_pusBuffer) = 0;
  virtual unsigned int GetCellMemorySize() = 0;
};

constexpr CLSID CLSID_Raster2Applier = GUID::parse("{7D5C31A1-4E8B-4F06-9B1D-2A6E0C93F415}");
