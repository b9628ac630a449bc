#pragma once
// A design view as the command manager and host access reach it: its preview, redraws and
// the handlers a command asks for. A view also answers IObserverSink (its observer id).
// Every method answers E_NOTIMPL unless the view overrides it.
#include <QString>

#include "framework/interfaces/cmd_types.h"
#include "platform/unknown.h"

class QWidget;
struct ICoordPair;
struct IVectorGrpList;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct IVeyraView : IUnknown {
  VEYRA_INTERFACE(IVeyraView, IUnknown, "{6A0D7F2E-3B1C-4E55-9A8F-2C4D6E8B0A13}")
  virtual HRESULT DisplayCIDockingWindow(char u_boShow) { return E_NOTIMPL; }
  virtual HRESULT UpdateView() { return E_NOTIMPL; }
  // Redraws the part of the view that shows this area of the design (file pixels).
  virtual HRESULT UpdateViewForFilePart(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2) { return E_NOTIMPL; }
  // The design position at the centre of the view, in file pixels.
  virtual HRESULT GetViewCenterPos(int* u_pinX, int* u_pinY) { return E_NOTIMPL; }
  // Module index of the plug-in whose preview the view shows.
  virtual HRESULT GetPreviewPluginIndex(int* u_pinIndex) { return E_NOTIMPL; }
  virtual HRESULT InformPreview(_EPreviewInform u_eInform, char u_boSrcAndDst, _EPreviewMode u_eMode,
                                int u_inPlugInIndex) {
    return E_NOTIMPL;
  }
  // 1 while the preview render pipeline is not ready; 0 when ready, a failure on error.
  virtual HRESULT IsPreviewRenderPipelinePrepared() { return S_OK; }
  // The plug-in's dialog of this view was closed.
  virtual HRESULT PlugInClosed() { return E_NOTIMPL; }
  virtual HRESULT RegisterPreviewModes(const QString& u_bstrModes, int u_inDefaultMode) { return E_NOTIMPL; }
  // The view's handlers of each kind; their interfaces belong to the views.
  virtual HRESULT GetMeasureHandler(IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetEventHandler(IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetPolygonHandler(IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetAutoPolygonHandler(IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetMDIClientHwnd(QWidget** u_ppWindow) { return E_NOTIMPL; }
  // The focus of the view's vector information: a group (its list and index there), or an
  // object (no list, its index); no list and 0xFFFFFFFF without focus.
  virtual HRESULT GetVectorFocusInfo(IVectorGrpList** u_ppGrpList, unsigned int* u_puiIndex) { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop
