#pragma once
// The input handlers a view creates by class id on first use: the event handler (input
// events for a tool), the polygon handler (the selection polygon), the automatic polygon
// handler and the measure handler of the distance ruler. A missing class is logged and
// the view goes on without it.
#include <cstdint>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/view_enums.h"
#include "platform/unknown.h"

struct IEndRenderer;
struct IPattern;
struct IVeyraView;
class QPen;

// Hands a view's events to whoever listens now: a mask of the messages its listener
// wants, the full record to its observers (ObserverEvent_SendEventFromHandler) and a chain
// of queues of short records between a producer and a consumer.
struct IEventHandler : IUnknown {
  VEYRA_INTERFACE(IEventHandler, IUnknown, "{0D9A9935-0197-11D4-9521-00902788D7C1}")
  // Empties the mask and the queues, then takes the codes.
  virtual HRESULT SetEventMask(unsigned int* EventMask, unsigned short NrOfEventMasks) = 0;
  virtual HRESULT AddEventMask(unsigned int EventMask) = 0;
  // Frees the mask and empties every queue of the chain.
  virtual HRESULT ClearEventMask() = 0;
  // Succeeds when the message is in the mask (E_FAIL, unrecorded, otherwise).
  virtual HRESULT CheckEvent(unsigned int Message) = 0;
  // Informs the observers with the 88 bytes of the record, inside the call.
  virtual HRESULT SetEvent(_EventMSG Event) = 0;
  // S_FALSE with uiMessage 0xFFFFFFFF when the reading queue is empty.
  virtual HRESULT GetNextEventFromQueue(_SimpleEventMSG* Event) = 0;
  virtual HRESULT IsQueueEmpty(char* pboEmpty) = 0;
  virtual HRESULT SetEventIntoQueue(_SimpleEventMSG Event) = 0;
  virtual HRESULT HookActivated(char u_boHookActive) = 0;
  // Empties the writing queue only.
  virtual HRESULT EmptyQueue() = 0;
  // Non-zero starts a new writing queue; zero drops the reading queue for the next one.
  virtual HRESULT SwitchQueue(char u_boNew) = 0;
};

// Implemented by the client of a polygon fetch; every call comes synchronously from inside
// the handler's own call, and the polygons are the handler's (valid for the call).
struct IPolygonHandlerSink : IUnknown {
  VEYRA_INTERFACE(IPolygonHandlerSink, IUnknown, "{841DBCC4-0EA1-11D4-952C-00902788D7C1}")
  // A polygon was finished; the handler's copy of it.
  virtual HRESULT OnPolygonReady(ICoordPolygon* u_pPolygon) = 0;
  // The user aborted with a right double click.
  virtual HRESULT OnPolygonAborted() = 0;
  // The polygon being drawn or edited changed.
  virtual HRESULT OnPolygonChanged(ICoordPolygon* u_pPolygon) = 0;
  virtual HRESULT OnFetchingStart(_EPolyHdlMode u_eMode) = 0;
  // A mouse button was released while the finished polygon is edited.
  virtual HRESULT OnPolygonModified(ICoordPolygon* u_pPolygon) = 0;
  // This sink is being replaced or released.
  virtual HRESULT OnSinkChanged() = 0;
  virtual HRESULT OnRotateCenterChanged(ICoordPair* u_pCoord) = 0;
};

// Asks the user for a polygon, rectangle, ellipse, line or open poly-line (file pixels) and
// lets the finished one be moved, resized, rotated and flipped within the permission mask:
// 0x1 rotate, 0x10 move, 0x100 resize, 0x1000 (with 0x100) proportional resize, all of
// 0x11111111 flip, 0x100000000 the pen of SetPen. A mask of 0 cannot be edited.
struct IPolygonHandler : IUnknown {
  VEYRA_INTERFACE(IPolygonHandler, IUnknown, "{B830428D-BC33-4BF4-B67E-51A131E88141}")
  // One mouse or key message (the key code in the flags), snapped and unsnapped.
  virtual HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                           int u_inXFPUnSnapped, int u_inYFPUnSnapped) = 0;
  // Starts collecting into the handler's own polygon.
  virtual HRESULT FetchPolygon(IPolygonHandlerSink* u_pSink, std::int64_t u_in64Modify) = 0;
  // Starts collecting into the client's polygon.
  virtual HRESULT FetchPolygonEx(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boInformSink,
                                 std::int64_t u_in64Modify) = 0;
  // Takes the client's polygon as drawn, or hangs it on the mouse until a click places it.
  virtual HRESULT SetAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boOnMouse,
                                     std::int64_t u_in64Modify) = 0;
  // Hangs the client's polygon on the mouse for placing again and again.
  virtual HRESULT SetPermanentAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon) = 0;
  // Shows the client's polygon as finished; the mouse is not heard.
  virtual HRESULT SetPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, std::int64_t u_in64Modify) = 0;
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  // The file-pixel area the last change touched.
  virtual HRESULT GetUpdateArea(int* u_pinX1FP, int* u_pinY1FP, int* u_pinX2FP, int* u_pinY2FP) = 0;
  virtual HRESULT ReleaseSink() = 0;
  virtual HRESULT AddVisualizeObjToRenderer() = 0;
  virtual HRESULT RemoveVisualizeObjFromRenderer() = 0;
  // Ignored while collecting or editing.
  virtual HRESULT SetPolygonMode(_EPolyHdlMode u_eMode) = 0;
  virtual HRESULT IsFetching(char* u_pboFetching) = 0;
  // Whether a right click may open the view's context menu now.
  virtual HRESULT IsContextMenuAllowed(char* u_pboAllowed) = 0;
  virtual HRESULT SetContextMenuAllowed(char u_boAllow) = 0;
  virtual HRESULT SetFetching(char u_boFetching) = 0;
  virtual HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) = 0;
  virtual HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) = 0;
  virtual HRESULT SetViewSize(int u_inWidth, int u_inHeight) = 0;
  // Erases the feedback and, with u_boDrawPolygon, shows it again.
  virtual HRESULT ReDraw(char u_boDrawPolygon) = 0;
  // Extra polygons shown beside the working one; u_pHooks: one flag per point, copied.
  virtual HRESULT AddPolygonToList(ICoordPolygon* u_pPolygon, char u_boClosed, char u_boUpdate, char* u_pHooks) = 0;
  virtual HRESULT RemovePolygonFromList(ICoordPolygon* u_pPolygon) = 0;
  virtual HRESULT RemoveAllPolygonsFromList(char u_boUpdate) = 0;
  virtual HRESULT SetAngle(double u_dbAngle) = 0;
  virtual HRESULT GetAngle(double* u_pdbAngle) = 0;
  virtual HRESULT IsPointInsidePolygon(ICoordPair* u_pPoint, char u_boInsideWithRotBorder, char* u_pboIsInside) = 0;
  virtual HRESULT ResizePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP) = 0;
  // The hook frame, with a reference.
  virtual HRESULT GetOuterRect(ICoordPolygon** u_ppPolygon) = 0;
  // Keeps a copy of the pen.
  virtual HRESULT SetPen(const QPen* u_pPen) = 0;
  virtual HRESULT SetViewAsSink() = 0;
  virtual HRESULT RemoveViewAsSink() = 0;
  virtual HRESULT SetViewSink(IVeyraView* u_pView) = 0;
  virtual HRESULT ReleaseViewSink() = 0;
  virtual HRESULT SetSmart(char u_boSmart, double u_dbTolerance) = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  // Offsets in file pixels.
  virtual HRESULT MovePolygonPos(int u_inPosXFP, int u_inPosYFP) = 0;
  virtual HRESULT FlipPolygon(_FlipMode u_eFlipMode) = 0;
  virtual HRESULT ResizeAndMovePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, int u_inPosXFP,
                                       int u_inPosYFP) = 0;
  virtual HRESULT ShowModifyHooks(char u_boShow) = 0;
  virtual HRESULT ShowRubberPolygon(char u_boShow) = 0;
  // The rotation centre, with a reference; fails when rotation is not allowed.
  virtual HRESULT GetCenterForRotate(ICoordPair** u_ppCoordPair) = 0;
  virtual HRESULT IsPointAHook(ICoordPair* u_pPoint, char* u_pboIsHook) = 0;
  // Allows keyboard moves and turns.
  virtual HRESULT SetFlagForModifyPolygon(char u_boActivateModify) = 0;
  virtual HRESULT DrawPolygonInMM(char u_boDrawInMM) = 0;
  // Whether points are being placed by clicks: between them the rubber line follows a pointer
  // with no button held (the view then scrolls at its border as during a drag).
  virtual HRESULT IsPlacingByClicks(char* /*u_pboPlacing*/) { return E_NOTIMPL; }
};

// The outline of one repeat tile: the user draws the top and right edges between fixed
// corners and the handler copies them, moved by the repeat and drop, into the other edges.
struct IAutoPolygonHandler : IUnknown {
  VEYRA_INTERFACE(IAutoPolygonHandler, IUnknown, "{10E13581-4B28-11D4-954F-00902788D7C1}")
  virtual HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP,
                           int u_inXFPUnSnapped, int u_inYFPUnSnapped) = 0;
  virtual HRESULT FetchPolygon(IPolygonHandlerSink* u_pSink) = 0;
  // The first call creates the inner polygon handler.
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  virtual HRESULT ReleaseSink() = 0;
  virtual HRESULT AddVisualizeObjToRenderer() = 0;
  virtual HRESULT RemoveVisualizeObjFromRenderer() = 0;
  virtual HRESULT IsFetching(char* u_pboFetching) = 0;
  // The repeat of the outline in file pixels; a change starts over.
  virtual HRESULT SetDimensions(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, unsigned int u_uiDropFP,
                                _EDropKind u_eDropKind) = 0;
  virtual HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) = 0;
  virtual HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) = 0;
  virtual HRESULT SetViewSize(int u_inWidth, int u_inHeight) = 0;
  virtual HRESULT IsContextMenuAllowed(char* u_pboAllowed) = 0;
  virtual HRESULT SetContextMenuAllowed(char u_boAllow) = 0;
  // Ours, after the others: whether an edge is being placed by clicks, as the polygon handler's.
  virtual HRESULT IsPlacingByClicks(char* /*u_pboPlacing*/) { return E_NOTIMPL; }
};

// Implemented by whoever shows a measurement; start and end are in file pixels.
struct IMeasureHandlerSink : IUnknown {
  VEYRA_INTERFACE(IMeasureHandlerSink, IUnknown, "{7C96E481-1876-11D5-8966-00104B4A123F}")
  virtual HRESULT OnMeasureChanged(ICoordPair* u_pStart, ICoordPair* u_pEnd) = 0;
  virtual HRESULT OnMeasureFinished(ICoordPair* u_pStart, ICoordPair* u_pEnd) = 0;
  virtual HRESULT OnMeasureAborted() = 0;
};

struct IMeasureHandler : IUnknown {
  VEYRA_INTERFACE(IMeasureHandler, IUnknown, "{2DF43DAB-1849-11D5-8966-00104B4A123F}")
  // Keeps the three, asks the event handler for the mouse messages and observes it, and
  // draws the line over the view.
  virtual HRESULT StartMeasure(IMeasureHandlerSink* u_pISink, IEventHandler* u_pIEventHandler,
                               IVeyraView* u_pIVeyraView) = 0;
  // Clears the line and lets go of the sink, the view and the event handler.
  virtual HRESULT EndMeasure() = 0;
};

// The coclasses of the input module.
constexpr CLSID CLSID_EventHandler = GUID::parse("{0D9A9922-0197-11D4-9521-00902788D7C1}");
constexpr CLSID CLSID_PolygonHandler = GUID::parse("{841DBCC2-0EA1-11D4-952C-00902788D7C1}");
constexpr CLSID CLSID_AutoPolygonHandler = GUID::parse("{10E13582-4B28-11D4-954F-00902788D7C1}");
constexpr CLSID CLSID_MeasureHandler = GUID::parse("{2DF43DAC-1849-11D5-8966-00104B4A123F}");
constexpr CLSID CLSID_VectorObjectHandler = GUID::parse("{74C2A230-FE62-410C-9F02-9BBD74FEA9E2}");
constexpr CLSID CLSID_ObjectHandler = GUID::parse("{B8A7D1F7-59CB-4313-B460-1CEDF60BC03D}");
