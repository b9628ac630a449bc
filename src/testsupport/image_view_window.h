#pragma once
// A view window that paints into an image of its size: the display stage draws into it in
// benchmarks and tests without a display.
#include <QImage>
#include <QPainter>
#include <memory>

#include "framework/interfaces/view_wnd.h"
#include "platform/com_object.h"

namespace veyra::test {

class ImageViewWindow : public ComObject<ImageViewWindow, IViewWnd> {
 public:
  ImageViewWindow(int width, int height) : image(width, height, QImage::Format_RGB32) {}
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

}  // namespace veyra::test
