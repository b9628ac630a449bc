// The image view after the design's size, drop or resolution changed: the geometry read
// anew, handed to everything that draws or measures in design pixels, and a zoom for the new
// size.
#include <cmath>

#include "app/views/distance_ruler_dialog.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/input_handlers.h"

namespace veyra::views {
namespace {

constexpr int kGridLinesCommand = 35040;

}  // namespace

void CImageView::RefreshDesignGeometry() {
  ViewGeometry& g = state_.geometry;
  // In the repeat mode the zoom is a number of repeats.
  const double kept = g.zoomMode == ZoomMode_Repeat ? g.displayValue() : g.zoomX;
  IPattern* design = pattern();
  ComPtr<IRawData> raw;
  if (design && FAILED(design->GetRawData(raw.ReleaseAndGetAddressOf()))) raw = nullptr;
  bool sizeChanged = false, resChanged = false;
  if (raw) {
    unsigned int w = 0, h = 0;
    int drop = 0;
    _EDropKind kind = DropKind_None;
    double rx = 0, ry = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    sizeChanged = w != g.fileWidth || h != g.fileHeight;
    // A monitor the settings do not know leaves the smallest zoom at 1/32, as at the first
    // display.
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (const ComPtr<IGeneralSettings> s = detail::settings()) s->GetMonitorPosition(&mx, &my, &mw, &mh);
    g.minZoom = minimumZoomForMonitor(mw, mh, w, h);
    VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
    VEYRA_CHECK(raw->GetResX(&rx), raw.Get());
    VEYRA_CHECK(raw->GetResY(&ry), raw.Get());
    resChanged = rx != g.resX || ry != g.resY;
    setDesignGeometry(w, h, static_cast<unsigned int>(std::max(drop, 0)), kind, rx, ry);
  }
  if (design) {
    int entire = 0, screens = 0, pictures = 0, masks = 0;
    VEYRA_CHECK(design->GetLengthsOfStructForOverlay(&entire, &screens, &pictures, &masks), design);
    m_inOverlayLength = entire;
  }
  handOnDesignGeometry();
  double zoom = kept;
  // The document's entire-model flag follows the design's answer.
  char full = 1;
  if (design) VEYRA_CHECK(design->IsModelFullInMemory(&full), design);
  m_boModelFullInMemory = full != 0;
  if (!full && sizeChanged) {
    detail::tell(detail::Message::Info, detail::kPartlyInMemoryInfo);
    unsigned int lines = 0;
    ComPtr<IImageModelContainer> container;
    if (design) VEYRA_CHECK(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), design);
    if (container) VEYRA_CHECK(container->GetCachedNrOfLines(&lines), container.Get());
    // 92 % of the cached lines span the view; with fewer than two lines the zoom stays.
    const double shown = std::trunc(lines - lines * 0.08);
    if (shown >= 1.0 && g.viewWidth > 0) zoom = g.viewWidth / shown;
    SetZoomModeEx(ZoomMode_Zoom, 1);
  }
  SetZoomFactor(zoom, Zooming_Origin, 1, 1);
  if (sizeChanged || resChanged) {
    // Grid lines in design pixels mean nothing on another size or resolution.
    ClearGridLinesX(false);
    ClearGridLinesY(false);
    setSnapToGrid(false);
    if (m_boGridLinesShown) onCommand(kGridLinesCommand);
  }
  if (CDistanceRulerDialog* ruler = distanceRuler()) ruler->setResolution(g.resX, g.resY);
  OnDesignGeometryChanged();
}

// The pipeline, the polygon handlers and the selection options take the new geometry; a view
// whose pipeline could not be made skips the pipeline's part.
void CImageView::handOnDesignGeometry() {
  const ViewGeometry& g = state_.geometry;
  if (m_pRenderPipeline) VEYRA_CHECK(m_pRenderPipeline->SetPattern(pattern(), -1, 0, nullptr), m_pRenderPipeline.Get());
  applyVectorMultiply();
  auto endRenderer = [&](auto* handler) {
    if (handler)
      VEYRA_CHECK(handler->SetEndRenderer(m_pEndRenderer.Get(), g.fileWidth, g.fileHeight, g.fileDrop, g.dropKind,
                                          g.resX, g.resY),
                  handler);
  };
  endRenderer(m_pPolygonHandler.Get());
  endRenderer(m_pAutoPolygonHandler.Get());
  if (frame()) frame()->SetSelectionResolution(g.resX, g.resY);
}

}  // namespace veyra::views
