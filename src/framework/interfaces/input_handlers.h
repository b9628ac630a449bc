#pragma once
// The input handlers a view creates by class id on first use: the event handler (input
// events for a tool), the polygon handler (the selection polygon), the automatic polygon
// handler and the measure handler of the distance ruler. A missing class is logged and
// the view goes on without it.
#include <cstdint>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/view_enums.h"
#include "platform/unknown.h"

struct ICoordPair;
struct IEndRenderer;
struct IPattern;
struct IPolygonHandlerSink;
struct IVeyraView;

struct IEventHandler : IUnknown {
  VEYRA_INTERFACE(IEventHandler, IUnknown, "{0690CF40-2393-4755-BC6D-1BD1E3005099}")
  // Succeeds when the message is in the handler's event mask.
  virtual HRESULT CheckEvent(unsigned int u_uiMessage) = 0;
  // Queues or processes the event for the handler's client.
  virtual HRESULT SetEvent(_EventMSG u_msgEvent) = 0;
};

struct IPolygonHandler : IUnknown {
  VEYRA_INTERFACE(IPolygonHandler, IUnknown, "{B830428D-BC33-4BF4-B67E-51A131E88141}")
  virtual HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                           int u_inXFPUnSnapped, int u_inYFPUnSnapped) = 0;
  // Whether a right click may open the view's context menu now.
  virtual HRESULT IsContextMenuAllowed(char* u_pboAllowed) = 0;
  virtual HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) = 0;
  virtual HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) = 0;
  virtual HRESULT SetViewSize(int u_inWidth, int u_inHeight) = 0;
  virtual HRESULT SetViewSink(IVeyraView* u_pView) = 0;
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  virtual HRESULT SetPolygonMode(_EPolyHdlMode u_eMode) = 0;
  // Starts collecting a polygon for the sink.
  virtual HRESULT FetchPolygon(IPolygonHandlerSink* u_pSink, std::int64_t u_in64Modify) = 0;
  virtual HRESULT ReleaseSink() = 0;
  virtual HRESULT AddVisualizeObjToRenderer() = 0;
  virtual HRESULT RemoveVisualizeObjFromRenderer() = 0;
  virtual HRESULT ReleaseViewSink() = 0;
  virtual HRESULT RemoveAllPolygonsFromList(char u_boUpdate) = 0;
};

struct IAutoPolygonHandler : IUnknown {
  VEYRA_INTERFACE(IAutoPolygonHandler, IUnknown, "{4B59F948-75EA-4A26-9633-F9AA580F55B9}")
  virtual HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                           int u_inXFPUnSnapped, int u_inYFPUnSnapped) = 0;
  virtual HRESULT IsContextMenuAllowed(char* u_pboAllowed) = 0;
  virtual HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) = 0;
  virtual HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) = 0;
  virtual HRESULT SetViewSize(int u_inWidth, int u_inHeight) = 0;
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  virtual HRESULT ReleaseSink() = 0;
};

// Implemented by whoever shows a measurement; start and end are in file pixels.
struct IMeasureHandlerSink : IUnknown {
  VEYRA_INTERFACE(IMeasureHandlerSink, IUnknown, "{27688B4C-9996-4E10-9397-1F588D321C5E}")
  virtual HRESULT OnMeasureChanged(ICoordPair* u_pStart, ICoordPair* u_pEnd) = 0;
  virtual HRESULT OnMeasureFinished(ICoordPair* u_pStart, ICoordPair* u_pEnd) = 0;
  virtual HRESULT OnMeasureAborted() = 0;
};

struct IMeasureHandler : IUnknown {
  VEYRA_INTERFACE(IMeasureHandler, IUnknown, "{DE8E091C-1448-4F5F-A53A-42D58A5F927C}")
  virtual HRESULT StartMeasure(IMeasureHandlerSink* u_pSink, IEventHandler* u_pEventHandler, IVeyraView* u_pView) = 0;
  virtual HRESULT EndMeasure() = 0;
};

constexpr CLSID CLSID_EventHandler = GUID::parse("{3EC1D7E9-7DA5-4E15-9B14-2A2A3070E54A}");
constexpr CLSID CLSID_PolygonHandler = GUID::parse("{B9DBEF64-D976-420C-98C1-8D0FF992F1A9}");
constexpr CLSID CLSID_AutoPolygonHandler = GUID::parse("{60BA611E-0043-4C5B-BB36-55FC9C51A8E8}");
constexpr CLSID CLSID_MeasureHandler = GUID::parse("{AF3481DC-205D-42C3-8A81-48F345AA374C}");
