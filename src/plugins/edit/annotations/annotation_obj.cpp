// The annotation base: identity, the host's interfaces, input events, drawing and the
// payload frame.
#include "annotation_obj.h"

#include <cstring>

#include "framework/handler_catch.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/annotation_tag.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::annotations {

// Carries what the note and the line have in common between the host and the hooks of the concrete
// class. Input events arrive as observer records and go through OnEvent to OnEventImpl; tiles go
// through Render to RenderImpl; polygon results come in through the sink part and end in the
// OnPolygon hooks. Saving and loading frame the class's body with the common chunks. The
// rectangle, render mode, polygon handler and command id are shared state, and the object's lock
// guards their changes here.
CAnnotationObjImpl::CAnnotationObjImpl(const vector::VectorClassInfo& info) : CVectorObject(info) {
  data().renderMode = ObjRenderMode_Annotation;
}

CAnnotationObjImpl::~CAnnotationObjImpl() = default;

HRESULT CAnnotationObjImpl::QueryInterface(REFIID riid, void** ppv) {
  // No edit parameters, no hit testing and no object handler; the polygon sink is a part of
  // its own.
  if (riid == iid_of<IEditPlugIn>() || riid == iid_of<IVectorObjUIHelper>() || riid == iid_of<IObjectHandlerSink>() ||
      riid == iid_of<IPolygonHandlerSink>()) {
    // The output is cleared on refusal too, so a caller never keeps a stale pointer.
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return CVectorObject::QueryInterface(riid, ppv);
}

HRESULT CAnnotationObjImpl::InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) {
  // Without a handle the earlier command id stays; before any InitCommand that is 0xFFFFFFFF.
  if (u_pCmdHandle) {
    std::lock_guard g(lock());
    commandId_ = u_pCmdHandle->uiCmdID;
  }
  return CVectorObject::InitCommand(u_pCmdHandle, u_eJobKind);
}

HRESULT CAnnotationObjImpl::SetCallBackInterfaces(IVeyraView* view, IPattern* design, IUnknown* cursorMgr,
                                                  IPolygonHandler* polygons, IEventHandler* events,
                                                  IEditBasicDialog* dialog, IEditBasicModule* module,
                                                  IUndoRedoStorage* storage, ICommandMgrForVecObjs* vecCmdMgr) {
  VEYRA_COM_TRY
  // A host that hands no polygon handler leaves the annotation the view's own.
  ComPtr<IPolygonHandler> handler(polygons);
  // A view that cannot supply a handler is no error: the annotation then goes on with none.
  if (!handler && view && FAILED(view->GetPolygonHandler(handler.ReleaseAndGetAddressOf()))) handler.Reset();
  // The base is given no polygon handler, because this class keeps the reference itself and lets
  // go of it in dropPolygonHandler.
  const HRESULT hr = CVectorObject::SetCallBackInterfaces(view, design, cursorMgr, nullptr, events, dialog, module,
                                                          storage, vecCmdMgr);
  if (FAILED(hr)) return hr;
  {
    std::lock_guard g(lock());
    polygonHandler_ = handler;
  }
  if (events) {
    // Cleared first, so messages of an earlier mask do not linger; with an empty mask nothing is
    // set afterwards.
    VEYRA_CHECK(events->ClearEventMask(), events);
    std::vector<unsigned int> mask = EventMask();
    if (!mask.empty()) VEYRA_CHECK(events->SetEventMask(mask.data(), static_cast<unsigned short>(mask.size())), events);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAnnotationObjImpl::Destroy() {
  VEYRA_COM_TRY
  dropPolygonHandler();
  VEYRA_COM_CATCH(*this)
  return CVectorObject::Destroy();
}

// The pointer is moved out under the lock and the handler is called after this function's guard is
// gone, so the calls do not run under it. The local reference keeps the handler alive until both
// calls are done. A second call finds null and returns, so dropping twice does no harm.
void CAnnotationObjImpl::dropPolygonHandler() {
  ComPtr<IPolygonHandler> handler;
  {
    std::lock_guard g(lock());
    handler = std::move(polygonHandler_);
  }
  if (!handler) return;
  VEYRA_CHECK(handler->RemoveVisualizeObjFromRenderer(), handler.Get());
  VEYRA_CHECK(handler->ReleaseSink(), handler.Get());
}

ComPtr<IVectorObjList> CAnnotationObjImpl::FetchObjectList(IPattern* design) {
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), design);
  return list;
}

void CAnnotationObjImpl::OnObserverEvent(unsigned long, _EObserverEvent reason, const QByteArray& data) {
  // Only the view's input events; a record shorter than an event is no event.
  if (reason != ObserverEvent_SendEventFromHandler || data.size() < static_cast<qsizetype>(sizeof(_EventMSG))) return;
  _EventMSG event;
  // Copied rather than cast, since the bytes of the array need not be aligned for the structure.
  std::memcpy(&event, data.constData(), sizeof event);
  VEYRA_CHECK(OnEvent(&event), static_cast<IVectorObj*>(this));
}

HRESULT CAnnotationObjImpl::OnEvent(_EventMSG* u_pEvent) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pEvent);
  // An event whose inParam is not 0 is passed over and still answered with S_OK.
  if (u_pEvent->inParam == 0) OnEventImpl(*u_pEvent);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAnnotationObjImpl::Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w,
                                   int h, int TileWidth, int TileHeight, int ViewStartX, int ViewStartY, int ViewWidth,
                                   int ViewHeight, int FileStartX, int FileStartY, int FileWidth, int FileHeight,
                                   unsigned int FileDrop, _EDropKind DropKind, double ZoomX, double ZoomY, int,
                                   void* pvData) {
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  IPattern* design = pattern();
  if (!design) {
    // An unbound annotation is logged but reported as success, so it does not fail the tile.
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: an annotation not bound to a design draws nothing."));
    return S_OK;
  }
  // Later tiles do not ask the design again.
  if (!repeater_) VEYRA_CHECK(design->GetRepeater(repeater_.ReleaseAndGetAddressOf()), design);
  // The values are matched to AnnotationTile by position. Many neighbours are plain ints, so a
  // changed order here or in the struct would compile and mix up coordinates silently.
  RenderImpl({BlendBuffers, NrOfBuffers, ResultBuffer, posx,      posy,       w,          h,          TileWidth,
              TileHeight,   ViewStartX,  ViewStartY,   ViewWidth, ViewHeight, FileStartX, FileStartY, FileWidth,
              FileHeight,   FileDrop,    DropKind,     ZoomX,     ZoomY,      pvData});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAnnotationObjImpl::IsThreadsafe(char* u_pboThreadsafe) { return putOrPointer(u_pboThreadsafe, 0); }

HRESULT CAnnotationObjImpl::GetUndoMode(_EUndoMode* u_peUndoMode) {
  return putOrPointer(u_peUndoMode, UndoMode_AllByHost);
}

HRESULT CAnnotationObjImpl::GetEventMask(unsigned int** u_ppuiMessages, unsigned int* u_puiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppuiMessages);
  VEYRA_REQUIRE_OUT(u_puiCount);
  const std::vector<unsigned int> mask = EventMask();
  *u_ppuiMessages = nullptr;
  // An empty mask gives a null array and a count of 0. Otherwise the array comes from the COM task
  // allocator and belongs to the caller, who frees it with CoTaskMemFree.
  if (!mask.empty()) {
    *u_ppuiMessages = static_cast<unsigned int*>(CoTaskMemAlloc(sizeof(unsigned int) * mask.size()));
    if (!*u_ppuiMessages) throw std::bad_alloc();
    std::memcpy(*u_ppuiMessages, mask.data(), sizeof(unsigned int) * mask.size());
  }
  *u_puiCount = static_cast<unsigned int>(mask.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAnnotationObjImpl::GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrName);
  VEYRA_REQUIRE_OUT(u_puiID);
  // The text comes from the module's resources; a menu entry such as "&Note" is returned as
  // "Note".
  const std::optional<QString> menu = plugin::loadModuleText(moduleNr(), classInfo().menuNameId);
  if (!menu) VEYRA_THROW(vector::err::TextMissing);
  *u_pbstrName = QString(*menu).remove(u'&');
  *u_puiID = commandId();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CAnnotationObjImpl::setObjectRect(const std::array<std::int32_t, 4>& rect) {
  std::lock_guard g(lock());
  data().rect = rect;
}

std::array<std::int32_t, 4> CAnnotationObjImpl::objectRect() {
  std::lock_guard g(lock());
  return data().rect;
}

HRESULT CAnnotationObjImpl::GetObjectRect(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pLowerLeft);
  VEYRA_REQUIRE_IN(u_pUpperRight);
  const vector::DesignGeometry g = designGeometry();
  // One copy taken under the lock, so both corners belong to the same state of the rectangle.
  const std::array<std::int32_t, 4> r = objectRect();
  for (ICoordPair* corner : {u_pLowerLeft, u_pUpperRight}) VEYRA_CHECK(corner->SetRes(g.resX, g.resY), corner);
  // The array runs left, bottom, right, top: 0 and 1 are the lower left corner, 2 and 3 the upper
  // right.
  VEYRA_CHECK(u_pLowerLeft->SetFP(r[0], r[1]), u_pLowerLeft);
  VEYRA_CHECK(u_pUpperRight->SetFP(r[2], r[3]), u_pUpperRight);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CAnnotationObjImpl::SetVersion_COM(short u_shVersion) {
  VEYRA_COM_TRY
  SetVersion(u_shVersion);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t CAnnotationObjImpl::GetSavedBytes() {
  std::lock_guard g(lock());
  const std::uint64_t bytes = kChunkBytes + BodyBytes();
  // Asking for the size also records it as the object's length, the value LoadAsTagObj reads
  // through GetLength. The 3.00 variant below only returns its size and leaves the length alone.
  SetLength(bytes);
  return bytes;
}

std::uint64_t CAnnotationObjImpl::GetSavedBytes_3_00() {
  std::lock_guard g(lock());
  return kChunkBytes300 + BodyBytes();
}

namespace {

AnnotationHeader headerOf(const vector::VectorCommonData& d) {
  // Filled by position: render mode, offset to the next object, rectangle.
  return {static_cast<std::int32_t>(d.renderMode), d.offsetToNext, d.rect};
}

}  // namespace

void CAnnotationObjImpl::SaveAsTagObj(CBinFileArchiver* a) {
  // Held over both parts, so the header and the body describe the same state. The body follows the
  // chunks, the order in which LoadAsTagObj reads them.
  std::lock_guard g(lock());
  saveAnnotationChunks(a, classInfo().clsid, headerOf(data()));
  SaveBody(a);
}

void CAnnotationObjImpl::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  std::lock_guard g(lock());
  saveAnnotationChunks300(a, classInfo().clsid, headerOf(data()));
  SaveBody(a);
}

void CAnnotationObjImpl::LoadAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(lock());
  // Worked out before anything is read, while the archive still stands at the start of the
  // payload: position 1000 and length 200 give the end 1200. Taken after the chunks, it would lie
  // too far back.
  const std::uint64_t payloadEnd = a->GetPosition() + GetLength();
  const AnnotationHeader h = loadAnnotationChunks(a, payloadEnd);
  data().renderMode = static_cast<_EObjRenderMode>(h.renderMode);
  data().offsetToNext = h.offsetToNext;
  data().rect = h.rect;
  // The body gets the same end as the chunks, as an absolute position and not as a remaining
  // length.
  LoadBody(a, payloadEnd);
}

// The polygon sink part.

HRESULT CPolygonSinkPart::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // IUnknown is answered with this part and not with the annotation, so the object's other
  // interfaces cannot be reached from the sink.
  if (riid == iid_of<IUnknown>() || riid == iid_of<IPolygonHandlerSink>()) {
    *ppv = static_cast<IPolygonHandlerSink*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The part has no count of its own. A reference to the sink keeps the whole annotation alive, and
// with it the member this pointer leads to.
ULONG CPolygonSinkPart::AddRef() { return static_cast<IVectorObj&>(owner_).AddRef(); }
ULONG CPolygonSinkPart::Release() { return static_cast<IVectorObj&>(owner_).Release(); }

HRESULT CPolygonSinkPart::OnPolygonReady(ICoordPolygon* u_pPolygon) {
  VEYRA_COM_TRY
  owner_.OnPolygonReadyImpl(u_pPolygon);
  return S_OK;
  VEYRA_COM_CATCH(owner_)
}

HRESULT CPolygonSinkPart::OnPolygonAborted() {
  VEYRA_COM_TRY
  owner_.OnPolygonAbortedImpl();
  return S_OK;
  VEYRA_COM_CATCH(owner_)
}

HRESULT CPolygonSinkPart::OnPolygonChanged(ICoordPolygon* u_pPolygon) {
  VEYRA_COM_TRY
  owner_.OnPolygonChangedImpl(u_pPolygon);
  return S_OK;
  VEYRA_COM_CATCH(owner_)
}

}  // namespace veyra::annotations
