#pragma once
// What the colour and output objects of a design ask of the design document beyond
// IPattern and IRawData: its colour information and screens, the raw data's size in
// millimetres, and the screen and package queries the colorways need. The design
// document answers IPatternDesignData, its raw data IRawDataGeometry (QueryInterface).
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/screen_info.h"
#include "platform/unknown.h"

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

