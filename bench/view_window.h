#pragma once
// A view window for the benchmarks that run the screen stage: it paints into an image of
// the view's size.
#include <QImage>
#include <QPainter>
#include <memory>

#include "framework/interfaces/view_wnd.h"

class BenchViewWindow : public ComObject<BenchViewWindow, IViewWnd> {
 public:
  BenchViewWindow(int width, int height) : image(width, height, QImage::Format_RGB32) {}
  QImage image;
  std::unique_ptr<QPainter> painter;
  HRESULT GetHDC(QPainter** dc) override {
    painter = std::make_unique<QPainter>(&image);
    *dc = painter.get();
    return S_OK;
  }
  HRESULT ReleaseHDC(QPainter*) override {
    painter.reset();
    return S_OK;
  }
  HRESULT InvalidateView() override { return S_OK; }
  HRESULT GetViewWndSize(int* w, int* h) override {
    *w = image.width();
    *h = image.height();
    return S_OK;
  }
};
