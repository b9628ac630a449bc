#pragma once
// IVeyraView: how plug-ins, input handlers, the command manager and previews reach the window
// that shows a design: its render pipelines and input handlers, the selection, the geometry
// (zoom, view start, repeats), file/view/screen conversions, redraws, preview control, the
// grid, the distance ruler, hot keys and the sinks of its input events.
//
// The slot order is the order of the declarations below and must not change. Any of the
// view's interfaces gives one identity, which stays valid after the view closed: calls then
// fail with the "view closed" record. Every method answers E_NOTIMPL unless a view
// implements it.
//
// Coordinates: file pixels (the design, continued into the neighbouring repeats), view
// pixels (file pixels times the zoom over the plane of repeats, Y upward), screen pixels
// ("SP": view pixels minus the view start, from the bottom-left corner of the client area).
#include <QString>
#include <cstdint>

#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/veyra_event_sink.h"
#include "framework/interfaces/view_enums.h"
#include "platform/unknown.h"

class QImage;
class QWidget;
struct ICoordPair;
struct ICoordPolygon;
struct IDIBVisualize;
struct IPolygonHandlerSink;
struct IRenderPipeline;
struct IVectorGrpList;
struct IVisualize;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct IVeyraView : IUnknown {
  VEYRA_INTERFACE(IVeyraView, IUnknown, "{A2A8CE60-0EF2-11D4-952C-00902788D7C1}")
  virtual HRESULT SetRenderPipeline(IRenderPipeline* u_pRenderPipeline) { return E_NOTIMPL; }
  virtual HRESULT SetPreviewRenderPipeline(IRenderPipeline* u_pRenderPipeline) { return E_NOTIMPL; }
  // The handlers are created on first use and handed out counted.
  virtual HRESULT GetMeasureHandler(IMeasureHandler** u_ppMeasureHandler) { return E_NOTIMPL; }
  virtual HRESULT GetEventHandler(IEventHandler** u_ppEventHandler) { return E_NOTIMPL; }
  virtual HRESULT GetPolygonHandler(IPolygonHandler** u_ppPolygonHandler) { return E_NOTIMPL; }
  virtual HRESULT GetAutoPolygonHandler(IAutoPolygonHandler** u_ppAutoPolygonHandler) { return E_NOTIMPL; }
  virtual HRESULT SetSinkForSelect(IPolygonHandlerSink* u_pSink, std::int64_t u_in64Modify, char u_boFetchImmediately) {
    return E_NOTIMPL;
  }
  virtual HRESULT RemoveSinkForSelect() { return E_NOTIMPL; }
  virtual HRESULT SetModeForSelect(_EPolyHdlMode eMode, std::int64_t u_in64Modify) { return E_NOTIMPL; }
  virtual HRESULT GetModeForSelect(_EPolyHdlMode* peMode, std::int64_t* u_pin64Modify) { return E_NOTIMPL; }
  virtual HRESULT AddRendererToPipeline(_ERenderType Type, int Index) { return E_NOTIMPL; }
  virtual HRESULT RemoveRendererFromPipeline(int Index) { return E_NOTIMPL; }
  virtual HRESULT GetIndexOfRenderer(_ERenderType Type, int BeginIndexToSearch, int* pIndex) { return E_NOTIMPL; }
  virtual HRESULT SetVisualizeObjToRenderer(IVisualize* u_pVisualize) { return E_NOTIMPL; }
  virtual HRESULT RemoveVisualizeObjFromRenderer(IVisualize* u_pVisualize) { return E_NOTIMPL; }
  virtual HRESULT SetDIBVisualizeObjToRenderer(IDIBVisualize* u_pVisualize) { return E_NOTIMPL; }
  virtual HRESULT RemoveDIBVisualizeObjFromRenderer(IDIBVisualize* u_pVisualize) { return E_NOTIMPL; }
  // Redraws from the rendered image; the parts are rectangles in view pixels.
  virtual HRESULT ViewInvalidate() { return E_NOTIMPL; }
  virtual HRESULT ViewInvalidatePart(int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight) {
    return E_NOTIMPL;
  }
  // Renders anew and draws.
  virtual HRESULT UpdateView() { return E_NOTIMPL; }
  virtual HRESULT UpdateViewPart(int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight) {
    return E_NOTIMPL;
  }
  // The design rectangle between the two corners (file pixels, in any order).
  virtual HRESULT UpdateViewForFilePart(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2) { return E_NOTIMPL; }
  virtual HRESULT Activate() { return E_NOTIMPL; }
  virtual HRESULT GetHwnd(QWidget** u_phWnd) { return E_NOTIMPL; }
  virtual HRESULT GetMDIClientHwnd(QWidget** u_phWnd) { return E_NOTIMPL; }
  virtual HRESULT GetRepeats(double* u_pdbRepeatsX, double* u_pdbRepeatsY) { return E_NOTIMPL; }
  // The client size in device pixels (despite the names).
  virtual HRESULT GetViewSize(int* u_pinWidthFP, int* u_pinHeightFP) { return E_NOTIMPL; }
  virtual HRESULT GetViewStart(int* u_pinViewStartX, int* u_pinViewStartY) { return E_NOTIMPL; }
  virtual HRESULT GetZoom(double* u_pdbZoomX, double* u_pdbZoomY) { return E_NOTIMPL; }
  virtual HRESULT SetZoom(double u_dbZoomX, _EZooming u_eZooming) { return E_NOTIMPL; }
  virtual HRESULT GetZoomMode(_EZoomMode* u_peZoomMode) { return E_NOTIMPL; }
  virtual HRESULT SetZoomMode(_EZoomMode u_eZoomMode) { return E_NOTIMPL; }
  // The file position at the centre of the client area, not folded into the repeat.
  virtual HRESULT GetViewCenterPos(int* u_pinPosXFP, int* u_pinPosYFP) { return E_NOTIMPL; }
  virtual HRESULT GetPreviewSize(int* u_pinWidth, int* u_pinHeight) { return E_NOTIMPL; }
  virtual HRESULT InformPreview(_EPreviewInform eMode, char bSrcAndDest, _EPreviewMode u_ePreviewMode,
                                int u_uiPluginIndexOfPreview) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetPreviewBitmap(QImage* pDib) { return E_NOTIMPL; }
  virtual HRESULT RegisterPreviewModes(const QString& u_bstrPreviewModes, int u_iDefaultMode) { return E_NOTIMPL; }
  virtual HRESULT AllowContextMenu(long u_boAllow) { return E_NOTIMPL; }
  // S_OK when the preview render pipeline is prepared, S_FALSE (1) while it is not.
  virtual HRESULT IsPreviewRenderPipelinePrepared() { return S_OK; }
  virtual HRESULT FPToSP(int u_inFPX, int u_inFPY, int* u_pinSPX, int* u_pinSPY, char u_boSetInRapp) {
    return E_NOTIMPL;
  }
  virtual HRESULT FPToVP(int u_inFPX, int u_inFPY, int* u_pinSPX, int* u_pinSPY, char u_boSetInRapp) {
    return E_NOTIMPL;
  }
  // Never folded into the repeat: the flag is not used. Both outputs 0 on failure.
  virtual HRESULT SPToFP(int u_inSPX, int u_inSPY, int* u_pinFPX, int* u_pinFPY, char u_boSetInRapp) {
    return E_NOTIMPL;
  }
  virtual HRESULT PlugInClosed() { return E_NOTIMPL; }
  virtual HRESULT GetSelectionPolygon(ICoordPolygon** u_ppPolygon) { return E_NOTIMPL; }
  virtual HRESULT GetSoftBorderDistance(unsigned int* u_puiDistance) { return E_NOTIMPL; }
  virtual HRESULT GetFetchStatus(char* u_pboFetch) { return E_NOTIMPL; }
  // -1 while no preview runs.
  virtual HRESULT GetPreviewPluginIndex(int* u_inPluginIndex) { return E_NOTIMPL; }
  virtual HRESULT ReleaseCapturing() { return E_NOTIMPL; }
  virtual HRESULT GetDockingDlgHwnd(QWidget** u_phWnd) { return E_NOTIMPL; }
  virtual HRESULT GetRenderPipeline(IRenderPipeline** u_ppRenderPipeline) { return E_NOTIMPL; }
  virtual HRESULT DisplayCIDockingWindow(char u_boShow) { return E_NOTIMPL; }
  virtual HRESULT SetCursorText(const QString& u_bstrCursorText) { return E_NOTIMPL; }
  virtual HRESULT EnableDistanceRuler(char u_boEnable) { return E_NOTIMPL; }
  virtual HRESULT GetViewRectFP(int* u_pinPosXFP, int* u_pinPosYFP, unsigned int* u_pinWidthFP,
                                unsigned int* u_pinHeightFP) {
    return E_NOTIMPL;
  }
  virtual HRESULT UpdateViewRectFP(int u_iX1, int u_iY1, int u_iX2, int u_iY2) { return E_NOTIMPL; }
  virtual HRESULT ShowOnlyOneRepeatActive(char u_boActive) { return E_NOTIMPL; }
  virtual HRESULT GetSnappedToGridPosition(int* pinPosXFP, int* pinPosYFP) { return E_NOTIMPL; }
  // The input is a position on the desktop.
  virtual HRESULT GetBSPToSnappedFP(int* pinPosXFP, int* pinPosYFP, int* pinPosXInRappFP, int* pinPosYInRappFP) {
    return E_NOTIMPL;
  }
  virtual HRESULT EnableGrid(char u_boEnable) { return E_NOTIMPL; }
  virtual HRESULT GetUseQuickMask(char* u_pboQuickMask) { return E_NOTIMPL; }
  virtual HRESULT SimpleViewInvalidate() { return E_NOTIMPL; }
  virtual HRESULT SimpleViewInvalidatePart(int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight) {
    return E_NOTIMPL;
  }
  virtual HRESULT IsSnapToGridEnabled(char* u_pboIsEnabled) { return E_NOTIMPL; }
  virtual HRESULT SetStatusOfEditFunction(char u_boStatus) { return E_NOTIMPL; }
  virtual HRESULT IsDistanceRulerActive(char* u_pboActive) { return E_NOTIMPL; }
  virtual HRESULT ShowDistanceRulerData(char u_boShow) { return E_NOTIMPL; }
  // 1 when the polygon's bounding box meets the client area; failures are thrown.
  virtual char IsObjectVisible(ICoordPolygon* pPolygon) { return 0; }
  // At most 32 pairs of key and flags are kept.
  virtual HRESULT SuppressHotKeys(unsigned int* u_puiKeys, unsigned int* u_puiFlags, unsigned short u_uiNrOfHotKeys) {
    return E_NOTIMPL;
  }
  // The sink gets OnEvent for each listed message that passes the view, once per listing.
  virtual HRESULT SetEventSink(IVeyraEventSink* u_pEvent, unsigned int* EventMask, unsigned short u_usNrOfEventMasks) {
    return E_NOTIMPL;
  }
  // Removes the first registration of the sink.
  virtual HRESULT ReleaseEventSink(IVeyraEventSink* u_pEvent) { return E_NOTIMPL; }
  virtual HRESULT SelectionIsFetched(char u_boSelectionFetched) { return E_NOTIMPL; }
  virtual char IsSelectionFetched() { return 0; }
  // The focus of the view's vector information: a group (its list and index there), or an
  // object (no list, its index); no list and 0xFFFFFFFF without focus.
  virtual HRESULT GetVectorFocusInfo(IVectorGrpList** u_pGrpList, unsigned int* u_puiIndex) { return E_NOTIMPL; }
  virtual HRESULT GetPreviewSelection(int* u_inPosXFP, int* u_inPosYFP, unsigned int* u_uiWidthFP,
                                      unsigned int* u_uiHeightXFP) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetEventsForPolygonHandlerAllowed(char u_boEventsForPolygonHandlerAllowed) { return E_NOTIMPL; }
  // Ours, after the others: a handler other than the view's polygon handler (a vector tool's
  // object handler) places points by clicks, the rubber band following a pointer with no
  // button held, so the view scrolls at its border as during a drag. The placer is only
  // compared (it stands for itself until it reports 0); the last one reporting 1 counts.
  virtual HRESULT SetPlacingByClicks(IUnknown* u_pPlacer, char u_boPlacing) { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop
