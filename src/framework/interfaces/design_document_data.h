#pragma once
// What the colour and output objects of a design ask of the design document beyond
// IPattern and IRawData: its colour information and screens, the raw data's size in
// millimetres, and the screen and package queries the colorways need. The design
// document answers IPatternDesignData, its raw data IRawDataGeometry (QueryInterface).
#include "framework/interfaces/screen_info.h"
#include "platform/unknown.h"

struct IColorwayHeader;

enum _ESelectStatus : int {
  SelectStatus_Off = 0,
  SelectStatus_On = 1,
  SelectStatus_Ignore = 2,
};

// Bits of the colour information's mode.
enum _EColorInfoMode : unsigned int {
  ColorInfoMode_None = 0,
  ColorInfoMode_Edit = 0x1,
  ColorInfoMode_EditEdgeToEdge = 0x2,
  ColorInfoMode_SameBrushAndEyeState = 0x4,
  ColorInfoMode_DeactivateVectorScreens = 0x8,
};

// The colour information as its colorways reach it.
struct IColorInfo : IUnknown {
  VEYRA_INTERFACE(IColorInfo, IUnknown, "{3E1B7C52-9A04-4D8F-8C61-2B7E5D4A9F10}")
  virtual HRESULT GetColorInfoMode(unsigned int* u_puiMode) = 0;
  virtual HRESULT GetCurrentColorway(unsigned short* u_pusColorway) = 0;
  virtual HRESULT GetColorwayHeader(unsigned short u_usColorway, IColorwayHeader** u_ppHeader) = 0;
};

struct IPatternDesignData : IUnknown {
  VEYRA_INTERFACE(IPatternDesignData, IUnknown, "{C47E2A95-5D1B-4E38-9F7C-8A3B6E2D1F04}")
  // Null while the design has none.
  virtual HRESULT GetColorInfo(IColorInfo** u_ppColorInfo) = 0;
  virtual HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) = 0;
  virtual HRESULT GetScreenInfo(IScreenInfo** u_ppScreenInfo) = 0;
  // The value the raw data's own check takes.
  virtual HRESULT GetPatternAccess(int* u_pinAccess) = 0;
  virtual HRESULT HalftoneInitialize() = 0;
  virtual HRESULT SelectScreen(unsigned short u_usPackage, unsigned short u_usScreen, _ESelectStatus u_eStatus,
                               char u_boUpdate) = 0;
  virtual HRESULT IsScreenVirtual(unsigned short u_usPackage, unsigned short u_usScreen, char* u_pboVirtual) = 0;
  virtual HRESULT IsPackageVirtual(unsigned short u_usPackage, char* u_pboVirtual) = 0;
};

