#pragma once
// The preview window component (class Preview): owns the preview dialog beside a command's
// dialog, hands the host's renderer the view area as its drawing surface, and lets the user
// choose a part of the design as a rectangle through the host view's polygon handler. Every
// user action reaches the component's observers with the component as the source.
#include <memory>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/preview.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::preview {

class CPreviewDialog;

class CPreview : public ComObject<CPreview, IPreview, IPolygonHandlerSink, CQVErrorImpl, CObserverImpl<CPreview>> {
 public:
  CPreview();
  ~CPreview() override;

  // The drawing surface; GetHDC and ReleaseHDC throw (5055, 5056) as every view surface does.
  HRESULT GetHDC(QPainter** dc) override;
  HRESULT ReleaseHDC(QPainter* dc) override;
  HRESULT InvalidateView() override;
  HRESULT GetViewWndSize(int* width, int* height) override;

  HRESULT Init(int x, int y, int w, int h, double resX, double resY, char srcAndDest, _EPreviewMode mode,
               const QString& displayModes, int defaultMode, QWidget* parent) override;
  HRESULT ReleaseAll() override;
  HRESULT GetSliderPositionVP(int* position) override;
  HRESULT SetSliderPositionVP(int position) override;
  HRESULT SetSliderPosition(int percent) override;
  HRESULT EnableSlider(char enable) override;
  HRESULT StartSelecting() override;
  HRESULT ShowWindow(char show) override;
  HRESULT SetPolygonHandler(IPolygonHandler* handler) override;
  HRESULT GetSelectedPart(int* x, int* y, unsigned int* w, unsigned int* h) override;
  HRESULT UpdatePolygon() override;
  HRESULT UpdateDisplayModes(const QString& displayModes, int defaultMode) override;

  HRESULT OnPolygonReady(ICoordPolygon* polygon) override;
  HRESULT OnPolygonAborted() override;
  HRESULT OnPolygonChanged(ICoordPolygon*) override { return S_OK; }
  HRESULT OnFetchingStart(_EPolyHdlMode mode) override;
  HRESULT OnPolygonModified(ICoordPolygon*) override { return S_OK; }
  HRESULT OnSinkChanged() override;
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return S_OK; }

  // The component observes nothing.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  CPreviewDialog* window() const { return window_.get(); }
  bool selecting() const { return selecting_; }

 private:
  void place(int x, int y);
  HRESULT recordInitFailure() noexcept;
  // The handler lets go of the part: off its list and its drawing, the sink released while
  // a selection runs.
  void dropPart();
  void buildRectangle();
  ICoordPolygon* polygon() const;
  void tell(_EObserverEvent event);

  std::unique_ptr<CPreviewDialog> window_;
  _EPreviewMode mode_ = PreviewMode_None;
  ComPtr<ICoordPolygon> polygon_;
  ComPtr<ICoordPair> point_, lowerLeft_, upperRight_;
  ComPtr<IPolygonHandler> handler_;
  bool selecting_ = false;
};

}  // namespace veyra::preview
