#pragma once
// The simulation parameter component: the window in which the colour-information command's
// screen gets its proof simulation (printer, resolution and spot size, raster and contour
// simulation), previewed in the view while it is shown, with the customers' stored simulation
// processes beside it. Its results go back through the command's IColorInfoModifierCB.
#include "framework/interfaces/output_param_plugin.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;
struct IPattern;
struct IRenderPipeline;

struct ISimulationParameter : IUnknown {
  VEYRA_INTERFACE(ISimulationParameter, IUnknown, "{22A4FFAA-4100-4A48-8139-346F2F947FAA}")
  // Show: makes the window on first use (a tool window of the parent), shows and raises it.
  // Hide: closes a visible window as its Close button does; without a window nothing.
  virtual HRESULT ShowWindow(char u_boShow, QWidget* u_pParent) = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  // The screen (-1 none); a visible window shows it at once, a hidden one at its next show.
  virtual HRESULT SetScreenNr(short u_shScreenNr) = 0;
  virtual HRESULT SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) = 0;
  // Qt delivers the keys to the window itself: nothing is taken from the host (0).
  virtual int PreTranslateMessage(void* u_pMsg) = 0;
  virtual HRESULT SetRenderPipeline(IRenderPipeline* u_pPipeline) = 0;
};

constexpr CLSID CLSID_SimulationParameter = GUID::parse("{961AEA2E-3795-4E03-8335-E7BB49F1B397}");
