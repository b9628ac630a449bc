// The input handlers a base view creates on first use and keeps in step with its geometry.
// A handler class that is not installed is logged; the view goes on without it.
#include "app/views/base_view.h"
#include "app/views/error_numbers.h"
#include "framework/interfaces/coord.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::views {
namespace {

template <class T>
ComPtr<T> makeHandler(REFCLSID clsid, const char* what, HRESULT* hr) {
  ComPtr<T> made = createInstance<T>(clsid, hr);
  if (!made)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("The %1 could not be created (0x%2); the view goes on without it.")
                                     .arg(QLatin1String(what))
                                     .arg(unsigned(*hr), 8, 16, QLatin1Char('0')));
  return made;
}

}  // namespace

template <class H>
void BaseView::giveHandlerTheView(H* handler) {
  const ViewGeometry& g = state_.geometry;
  VEYRA_CHECK(
      handler->SetEndRenderer(m_pEndRenderer.Get(), g.fileWidth, g.fileHeight, g.fileDrop, g.dropKind, g.resX, g.resY),
      handler);
  VEYRA_CHECK(handler->SetViewStart(g.viewStartX, g.viewStartY), handler);
  VEYRA_CHECK(handler->SetViewSize(g.viewWidth, g.viewHeight), handler);
  VEYRA_CHECK(handler->SetZoom(g.zoomX, g.zoomY), handler);
}

HRESULT BaseView::GetMeasureHandler(IMeasureHandler** out) {
  VEYRA_COM_TRY
  if (!m_pMeasureHandler) {
    HRESULT hr = S_OK;
    m_pMeasureHandler = makeHandler<IMeasureHandler>(CLSID_MeasureHandler, "measure handler", &hr);
    if (!m_pMeasureHandler) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  if (out) *out = ComPtr<IMeasureHandler>(m_pMeasureHandler).Detach();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetEventHandler(IEventHandler** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  if (!m_pEventHandler) {
    HRESULT hr = S_OK;
    m_pEventHandler = makeHandler<IEventHandler>(CLSID_EventHandler, "event handler", &hr);
    if (!m_pEventHandler) VEYRA_THROW(err::EventHandlerNotCreated);
  }
  *out = ComPtr<IEventHandler>(m_pEventHandler).Detach();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

IEventHandler* BaseView::measureEventHandler() {
  if (!m_pMeasureEventHandler) {
    HRESULT hr = S_OK;
    m_pMeasureEventHandler = makeHandler<IEventHandler>(CLSID_EventHandler, "event handler", &hr);
    if (!m_pMeasureEventHandler) VEYRA_THROW(err::EventHandlerNotCreated);
  }
  return m_pMeasureEventHandler.Get();
}

HRESULT BaseView::GetPolygonHandler(IPolygonHandler** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  if (!m_pPolygonHandler) {
    HRESULT hr = S_OK;
    if (!m_pSelectionPolygon) {
      ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
      if (!polygon) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
      VEYRA_CHECK(polygon->RemoveAllPoints(), polygon.Get());
      VEYRA_CHECK(polygon->SetRes(state_.geometry.resX, state_.geometry.resY), polygon.Get());
      m_pSelectionPolygon = polygon;
    }
    ComPtr<IPolygonHandler> handler = makeHandler<IPolygonHandler>(CLSID_PolygonHandler, "polygon handler", &hr);
    if (handler) {
      VEYRA_CHECK(handler->SetViewSink(identity_.Get()), handler.Get());
      giveHandlerTheView(handler.Get());
      VEYRA_CHECK(handler->SetPattern(pattern_.Get()), handler.Get());
      m_pPolygonHandler = handler;
    }
  }
  if (!m_pPolygonHandler) VEYRA_THROW(err::PolygonHandlerNotCreated);
  *out = ComPtr<IPolygonHandler>(m_pPolygonHandler).Detach();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::GetAutoPolygonHandler(IAutoPolygonHandler** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  VEYRA_COM_TRY
  if (!m_pAutoPolygonHandler) {
    HRESULT hr = S_OK;
    ComPtr<IAutoPolygonHandler> handler =
        makeHandler<IAutoPolygonHandler>(CLSID_AutoPolygonHandler, "automatic polygon handler", &hr);
    if (!handler) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    giveHandlerTheView(handler.Get());
    m_pAutoPolygonHandler = handler;
  }
  *out = ComPtr<IAutoPolygonHandler>(m_pAutoPolygonHandler).Detach();
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

}  // namespace veyra::views
