// The image view's selection: the receiver of the selection polygon (a plug-in's sink or the
// view's own), the selection shape and permission mask, the selection tools (rectangle,
// ellipse, polygon), the tool switch and Deselect.
#include <QGuiApplication>
#include <QPointer>

#include "app/views/image_view.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/observer.h"
#include "platform/com_object.h"

namespace veyra::views {
namespace {

constexpr int kSelectRectangle = 32913, kSelectEllipse = 32914, kSelectPolygon = 32915, kSelectionTool = 32901,
              kDeselect = 35031;
constexpr int kKeepsFetchModule = 4126, kKeepsQuickMaskModule = 4109;

}  // namespace

// The view's own receiver of the selection polygon: it keeps the polygon as the view's
// selection. It lives as long as whoever holds it; a closed view lets go of it first.
class CImageView::OwnSelectionSink : public ComObject<OwnSelectionSink, IPolygonHandlerSink> {
 public:
  explicit OwnSelectionSink(CImageView* view) : view_(view) {}
  void detach() { view_ = nullptr; }

  HRESULT OnPolygonReady(ICoordPolygon* p) override {
    return run([&](CImageView& v) { v.onOwnPolygonReady(p); });
  }
  HRESULT OnPolygonAborted() override {
    return run([&](CImageView& v) { v.onOwnPolygonAborted(); });
  }
  HRESULT OnPolygonChanged(ICoordPolygon* p) override {
    return run([&](CImageView& v) { v.onOwnPolygonChanged(p); });
  }
  HRESULT OnFetchingStart(_EPolyHdlMode) override { return S_OK; }
  HRESULT OnPolygonModified(ICoordPolygon*) override { return S_OK; }
  HRESULT OnSinkChanged() override { return S_OK; }
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return S_OK; }

 private:
  template <class F>
  HRESULT run(F&& f) {
    if (!view_) return S_OK;
    const ComPtr<OwnSelectionSink> self(this);  // the view may let go of it inside
    CImageView& view = *view_;
    VEYRA_COM_TRY
    f(view);
    return S_OK;
    VEYRA_COM_CATCH(view.errors())
  }

  CImageView* view_;
};

IPolygonHandlerSink* CImageView::ownSelectionSink() {
  if (!ownSink_) {
    ownSinkImpl_ = new OwnSelectionSink(this);
    ownSink_ = ComPtr<IPolygonHandlerSink>(ownSinkImpl_);
  }
  return ownSink_.Get();
}

void CImageView::releaseSelection() noexcept {
  if (ownSinkImpl_) ownSinkImpl_->detach();
  ownSinkImpl_ = nullptr;
  ownSink_.Reset();
  m_pSelectSink.Reset();
}

IPolygonHandler* CImageView::selectionHandler() {
  if (!m_pPolygonHandler) {
    ComPtr<IPolygonHandler> handler;
    const HRESULT hr = GetPolygonHandler(handler.ReleaseAndGetAddressOf());
    if (FAILED(hr)) MakeException(hr, static_cast<IVeyraView*>(&identity()), VEYRA_SOURCE_FILE, __LINE__);
  }
  return m_pPolygonHandler.Get();
}

void CImageView::setFetchStatus(bool on) {
  const char value = on ? 1 : 0;
  if (m_boFetchStatus == value) return;
  m_boFetchStatus = value;
  VEYRA_CHECK(identity().InformObservers(ObserverEvent_GlobalFetchingStatusChanged, nullptr, 0),
              static_cast<IVeyraView*>(&identity()));
}

void CImageView::startFetching(std::int64_t modify) {
  const ComPtr<IPolygonHandler> h(selectionHandler());
  VEYRA_CHECK(h->SetPolygonMode(m_eSelectMode), h.Get());
  VEYRA_CHECK(h->AddVisualizeObjToRenderer(), h.Get());
  VEYRA_CHECK(h->FetchPolygon(m_pSelectSink.Get(), modify), h.Get());
}

// --- the view's own sink ---------------------------------------------------------------

void CImageView::onOwnPolygonReady(ICoordPolygon* polygon) {
  if (polygon && m_pSelectionPolygon) VEYRA_CHECK(polygon->CopyTo(m_pSelectionPolygon.Get()), polygon);
  if (!m_boUseQuickMask) return;
  // The quick mask takes each polygon into the colour-information selection and goes on.
  StartColorInfoSelection(polygon, -1, false, 0, 0);
  m_boPolygonIdle = true;
  const ComPtr<IPolygonHandler> h(selectionHandler());
  VEYRA_CHECK(h->ReleaseSink(), h.Get());
  VEYRA_CHECK(h->SetPolygonMode(m_eSelectMode), h.Get());
  VEYRA_CHECK(h->FetchPolygon(m_pSelectSink.Get(), 0), h.Get());
  m_boShiftAtPolygonReady = (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

void CImageView::onOwnPolygonChanged(ICoordPolygon* polygon) {
  if (polygon && m_pSelectionPolygon) VEYRA_CHECK(polygon->CopyTo(m_pSelectionPolygon.Get()), polygon);
  int n = 0;
  if (polygon) VEYRA_CHECK(polygon->GetNrOfPoints(&n), polygon);
  if (m_boUseQuickMask && n > 0) m_boPolygonIdle = false;
}

void CImageView::onOwnPolygonAborted() {
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
  const ComPtr<IPolygonHandler> h(selectionHandler());
  if (!m_boUseQuickMask) VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h.Get());
  VEYRA_CHECK(h->ReleaseSink(), h.Get());
  if (m_boUseQuickMask) m_boPolygonIdle = true;
  if (!m_boFetchStatus) return;
  if (!m_boUseQuickMask) VEYRA_CHECK(h->AddVisualizeObjToRenderer(), h.Get());
  VEYRA_CHECK(h->SetPolygonMode(m_eSelectMode), h.Get());
  VEYRA_CHECK(h->FetchPolygon(m_pSelectSink.Get(), m_in64SelectModify), h.Get());
}

// --- the view interface's selection rows -----------------------------------------------

HRESULT CImageView::SetSinkForSelect(IPolygonHandlerSink* sink, std::int64_t modify, char fetchImmediately) {
  VEYRA_COM_TRY
  if (!sink && m_pSelectSink.Get() == ownSelectionSink() && !fetchImmediately) return S_OK;
  if (!sink && !fetchImmediately) setFetchStatus(false);
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
  const ComPtr<IPolygonHandler> h(selectionHandler());
  VEYRA_CHECK(h->ReleaseSink(), h.Get());
  m_pSelectSink = sink ? ComPtr<IPolygonHandlerSink>(sink) : ComPtr<IPolygonHandlerSink>(ownSelectionSink());
  m_in64SelectModify = sink ? modify : 0;
  if (fetchImmediately) {
    setFetchStatus(true);
    m_boAnnotationMode = false;
    startFetching(modify);
  }
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT CImageView::RemoveSinkForSelect() {
  VEYRA_COM_TRY
  setFetchStatus(false);
  if (m_pSelectionPolygon) VEYRA_CHECK(m_pSelectionPolygon->RemoveAllPoints(), m_pSelectionPolygon.Get());
  if (const ComPtr<IPolygonHandler> h = m_pPolygonHandler) {
    VEYRA_CHECK(h->FetchPolygon(m_pSelectSink.Get(), m_in64SelectModify), h.Get());
    VEYRA_CHECK(h->ReleaseSink(), h.Get());
  }
  m_pSelectSink.Reset();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT CImageView::SetModeForSelect(_EPolyHdlMode mode, std::int64_t modify) {
  VEYRA_COM_TRY
  if (m_pSelectSink) {
    if (const ComPtr<IPolygonHandler> h = m_pPolygonHandler) VEYRA_CHECK(h->ReleaseSink(), h.Get());
    m_pSelectSink.Reset();
  }
  m_eSelectMode = mode;
  m_in64SelectModify = modify;
  // The selection button follows once the caller is done (message 0x04A7).
  const QPointer<CImageView> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, mode] {
        handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
          if (self) self->OnSelectModeMsg(mode);
        });
      },
      Qt::QueuedConnection);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT CImageView::GetModeForSelect(_EPolyHdlMode* mode, std::int64_t* modify) {
  if (mode) *mode = m_eSelectMode;
  if (modify) *modify = m_in64SelectModify;
  return S_OK;
}

// The command working in the view has ended: the view takes the selection back.
HRESULT CImageView::PlugInClosed() {
  VEYRA_COM_TRY
  bool fetch = false;
  if (m_inStartingModule == kKeepsFetchModule && !m_boUseQuickMask)
    fetch = m_boFetchStatus != 0;
  else if (m_inStartingModule == kKeepsQuickMaskModule || m_inStartingModule == kKeepsFetchModule ||
           m_boSimulationDisplay)
    fetch = m_boUseQuickMask != 0;
  VEYRA_CHECK(SetSinkForSelect(nullptr, 0, fetch ? 1 : 0), static_cast<IVeyraView*>(&identity()));
  m_bstrCursorText.clear();
  VEYRA_CHECK(SetCursorText(QString()), static_cast<IVeyraView*>(&identity()));
  m_inStartingModule = -1;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

// --- the selection commands ------------------------------------------------------------

bool CImageView::isSelectionCommand(int id) {
  return id == kSelectRectangle || id == kSelectEllipse || id == kSelectPolygon || id == kSelectionTool ||
         id == kDeselect;
}

void CImageView::onSelectionCommand(int id) {
  VEYRA_HANDLER_TRY
  if (id == kDeselect) {
    ComPtr<IPolygonHandlerSink>(ownSelectionSink())->OnPolygonAborted();
    if (m_boUseQuickMask) StartColorInfoSelection(nullptr, -1, false, 0, 0);
    return;
  }
  if (id == kSelectionTool && m_boUseQuickMask && m_boMagicSelection) {
    OnMagicSelection();
    m_boFetchStatus = 0;
    return stopSelectionDisplay();
  }
  if (id == kSelectionTool) {
    setFetchStatus(!m_boFetchStatus);
    if (m_boFetchStatus) return startSelectionTool(m_eSelectMode);
    const ComPtr<IPolygonHandler> h(selectionHandler());
    VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h.Get());
    VEYRA_CHECK(h->ReleaseSink(), h.Get());
    return;
  }
  if (m_boMagicSelection) OnMagicSelection();
  startSelectionTool(id == kSelectRectangle ? PolyHdlMode_Rect
                     : id == kSelectEllipse ? PolyHdlMode_Circle
                                            : PolyHdlMode_Polygon);
  VEYRA_HANDLER_CATCH
}

void CImageView::startSelectionTool(_EPolyHdlMode mode) {
  const ComPtr<IPolygonHandler> h(selectionHandler());
  VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h.Get());
  VEYRA_CHECK(h->ReleaseSink(), h.Get());
  ShowSelectButtonImage(mode);
  m_eSelectMode = mode;
  setFetchStatus(true);
  m_boAnnotationMode = false;
  VEYRA_CHECK(identity().InformObservers(ObserverEvent_StartGlobalSelection, nullptr, 0),
              static_cast<IVeyraView*>(&identity()));
  if (!m_pSelectSink) m_pSelectSink = ownSelectionSink();
  startFetching(m_in64SelectModify);
}

void CImageView::updateSelectionCommand(int id, shell::CommandState& state) {
  // The switch is reached through its tools; its own button stays grey.
  state.enabled = id != kSelectionTool && m_boRenderReady;
  state.checked = false;
}

}  // namespace veyra::views
