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

// The raw data's size on the medium. Drop kinds: 0 none, 1 side, 2 head.
struct IRawDataGeometry : IUnknown {
  VEYRA_INTERFACE(IRawDataGeometry, IUnknown, "{1B9F6C36-8E2D-4A75-B3C0-5D8E7A4F2C19}")
  virtual HRESULT GetWidthmm(double* u_pdbWidth) = 0;
  virtual HRESULT GetHeightmm(double* u_pdbHeight) = 0;
  virtual HRESULT GetDropmm(double* u_pdbDrop) = 0;
  virtual HRESULT GetDropKind(int* u_peDropKind) = 0;
  virtual HRESULT GetResX(double* u_pdbResX) = 0;
  virtual HRESULT GetResY(double* u_pdbResY) = 0;
  // The raw data's own consistency check, failing with its own error record.
  virtual HRESULT Check(int u_inAccess) = 0;
};
