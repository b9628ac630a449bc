#pragma once
// The overprint simulation: the factory that keeps simulations by name, the simulation,
// its halftone calculators (one ink on the substrate at every density) and its overlay
// calculators (inks printed on top of each other).
#include <QString>

#include "framework/interfaces/base_color.h"
#include "platform/unknown.h"

struct IPattern;

enum _EOverlayCalcMethod : int {
  OverlayCalcMethod_AlphaBlend = 0,
  OverlayCalcMethod_XYZ_Remission = 1,
};

// The matt-white correction factors of one set (a pigment-white property).
enum _EMattWhiteFactors : int {
  UpperLCorr0 = 0,
  UpperLCorr1 = 1,
  UpperLCorr2 = 2,
  UpperCCorrWhite0 = 3,
  UpperCCorrWhite1 = 4,
  UpperCCorrWhite2 = 5,
  UpperLCorrWhite = 6,
  LowerLCorr0 = 7,
  LowerLCorr1 = 8,
  LowerLCorr2 = 9,
  LowerCCorrWhite0 = 10,
  LowerCCorrWhite1 = 11,
  LowerCCorrWhite2 = 12,
  LowerLCorrWhite = 13,
};

// One ink printed on the substrate at every density 0 (no ink) to 255 (full tone).
struct ICOMHalftone : IUnknown {
  VEYRA_INTERFACE(ICOMHalftone, IUnknown, "{3E8A5C21-7D94-4B6F-A1E3-9C2D08F4B567}")
  // The full-tone ink's XYZ (three floats, white Y = 100); resets the property. Null resets
  // the property only.
  virtual HRESULT setXYZ(const float* u_pflValues) = 0;
  // Remission energy of a level in channel 0, 1 or 2; 0 for any other channel or level.
  virtual float getEnergy(int u_iDensity, int u_iWaveLength) = 0;
  // L*, a*, b* of the ink at a density into the three floats at *u_ppflValue.
  virtual HRESULT toCIELab(int u_iDensity, float** u_ppflValue) = 0;
  // Red, green and blue of a level into the caller's 3-byte buffer *u_ppucValue.
  virtual HRESULT toRGB(int u_iDensity, unsigned char** u_ppucValue) = 0;
  // The density (0 to 255) of a lightness between the full tone's and the substrate's.
  virtual HRESULT toDensity(double u_dbLBase, double u_dbLSrc, float* u_pflDensity) = 0;
  // Exactly 256 levels, or 255 for any other size; clears the tables.
  virtual HRESULT setSize(int u_inSize) = 0;
  // A copy of the energy table (levels x 3 floats, COM task allocator, the caller frees it;
  // null for no levels) and its number of levels, taken together.
  virtual void getFastEnergyTable(float** u_ppCXYZTable, unsigned int* u_puiLevels) = 0;
  virtual HRESULT setProperty(_EBaseColorProperties u_eValue) = 0;
  virtual HRESULT getProperty(_EBaseColorProperties* u_peValue) = 0;
};

// Inks in up to 66 layer slots (slot 0 the substrate), simulated in overprint.
struct ICOMOverlay : IUnknown {
  VEYRA_INTERFACE(ICOMOverlay, IUnknown, "{6F2A9E47-1B3C-4D58-9A7E-30C5B8D14E29}")
  virtual HRESULT setHalftoneCalculator(int u_iLayer, ICOMHalftone* u_pHTCalc) = 0;
  // The slot of each layer, bottom first (at most 66).
  virtual HRESULT prepareLayers(int u_iSize, const int* u_piLayers) = 0;
  // A rectangle of iModels 8-bit density buffers (row-major, one per layer in layer order)
  // into 32-bit BGRA pixels.
  virtual HRESULT overlithL08ToTRC(unsigned char* const* u_pL08SrcDensityBuffer, int iModels,
                                   unsigned int u_uiSrcBufferW, unsigned int u_uiSrcBufferH, unsigned int u_uiSrcX,
                                   unsigned int u_uiSrcY, unsigned int* u_ptrcTRCDstBuffer, unsigned int u_uiTRCBufferW,
                                   unsigned int u_uiTRCBufferH, unsigned int u_uiTRCX, unsigned int u_uiTRCY,
                                   unsigned char u_ucConstAlpha, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                   IPattern* u_pPattern, int u_inColorwayNr) = 0;
  // The same into packed L*a*b* (baLX).
  virtual HRESULT overlithL08ToLab(unsigned char* const* u_pL08SrcDensityBuffer, int iModels,
                                   unsigned int u_uiSrcBufferW, unsigned int u_uiSrcBufferH, unsigned int u_uiSrcX,
                                   unsigned int u_uiSrcY, unsigned int* u_ptrcTRCDstBuffer, unsigned int u_uiTRCBufferW,
                                   unsigned int u_uiTRCBufferH, unsigned int u_uiTRCX, unsigned int u_uiTRCY,
                                   unsigned char u_ucConstAlpha, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                   IPattern* u_pPattern, int u_inColorwayNr) = 0;
  // One pixel of iModels densities into one 16-bit XYZ triple (XYZ x 327.68).
  virtual HRESULT overlithDensityToXYZ(const int* u_pinSrcDensities, int iModels,
                                       unsigned short* u_pusXYZDstBuffer) = 0;
  virtual HRESULT CloneButUseSameHTCalculator(ICOMOverlay** u_ppIOverlay) = 0;
  // Drops every calculator.
  virtual HRESULT Destroy() = 0;
};

struct ICOMSimulation : IUnknown {
  VEYRA_INTERFACE(ICOMSimulation, IUnknown, "{CB356113-0BC8-11D4-92ED-0050041CE3D6}")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // A new calculator with one reference for the caller; the simulation keeps another until
  // destroyHalftone / destroyOverlay, after which the caller releases its own.
  virtual HRESULT createHalftone(ICOMHalftone** u_ppHalftone) { return E_NOTIMPL; }
  virtual HRESULT destroyHalftone(ICOMHalftone* u_pHalftone) { return E_NOTIMPL; }
  virtual HRESULT createOverlay(ICOMOverlay** u_ppOverlay) { return E_NOTIMPL; }
  virtual HRESULT destroyOverlay(ICOMOverlay* u_pOverlay) { return E_NOTIMPL; }
  // The substrate's L*a*b* into the three floats at *u_pplab; nothing without a calculator.
  virtual HRESULT getSubstrateColor(float** u_pplab) { return E_NOTIMPL; }
  // Factor of set 0 to 9, from the database once per process.
  virtual HRESULT getMattWhiteFactor(int intSet, _EMattWhiteFactors eFactor, double* pdblFactor) { return E_NOTIMPL; }
#pragma GCC diagnostic pop
};

struct ICOMOverlithFactory : IUnknown {
  VEYRA_INTERFACE(ICOMOverlithFactory, IUnknown, "{CB356111-0BC8-11D4-92ED-0050041CE3D6}")
  // The simulation of that name; the pointer carries no reference of the caller's.
  virtual HRESULT createSimulation(const QString& u_bstrName, ICOMSimulation** u_ppSimulation) = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  virtual HRESULT destroySimulation(const QString& u_bstrName) { return E_NOTIMPL; }
#pragma GCC diagnostic pop
};

constexpr CLSID CLSID_COMOverlithFactory = GUID::parse("{CB356112-0BC8-11D4-92ED-0050041CE3D6}");
constexpr CLSID CLSID_Simulation = GUID::parse("{CB356114-0BC8-11D4-92ED-0050041CE3D6}");
constexpr CLSID CLSID_HalftoneSimple = GUID::parse("{CB356115-0BC8-11D4-92ED-0050041CE3D6}");
constexpr CLSID CLSID_OverlaySimple = GUID::parse("{CB356116-0BC8-11D4-92ED-0050041CE3D6}");
