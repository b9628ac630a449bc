#pragma once
// A small preview window for the tests, registered as the Preview class in place of the
// component: a surface image of its size that the preview pipeline draws into, the slider,
// and what it was given.
#include <QImage>
#include <QPainter>

#include "framework/interfaces/preview.h"
#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::views::test {

// The preview window as the view sees it: a surface image of its size, the slider and what
// it was given.
class TestPreview : public ComObject<TestPreview, IPreview, CQVErrorImpl, CObserverImpl<TestPreview>> {
 public:
  static inline TestPreview* last = nullptr;
  TestPreview() : ComObject(true) { last = this; }
  ~TestPreview() override {
    if (last == this) last = nullptr;
  }

  QImage surface{300, 300, QImage::Format_RGB32};
  int slider = -1;
  char sliderEnabled = -1;
  int x = 0, y = 0, w = 0, h = 0;
  QString modes;
  int defaultMode = -1;
  int modeUpdates = 0;
  bool released = false;
  QPainter* painter = nullptr;
  int sizesLeft = -1;  // the size answers before it fails (-1: never fails)

  void tell(_EObserverEvent event, int value) { InformObservers(event, reinterpret_cast<unsigned char*>(&value), 4); }
  void tell(_EObserverEvent event) { InformObservers(event, nullptr, 0); }

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT Init(int ix, int iy, int iw, int ih, double, double, char, _EPreviewMode, const QString& m, int d,
               QWidget*) override {
    x = ix, y = iy, w = iw, h = ih, modes = m, defaultMode = d;
    surface = QImage(iw, ih, QImage::Format_RGB32);
    surface.fill(Qt::black);
    return S_OK;
  }
  HRESULT ReleaseAll() override { return released = true, S_OK; }
  HRESULT GetSliderPositionVP(int* p) override { return *p = slider, S_OK; }
  HRESULT SetSliderPosition(int p) override { return slider = p, S_OK; }
  HRESULT EnableSlider(char e) override { return sliderEnabled = e, S_OK; }
  HRESULT SetPolygonHandler(IPolygonHandler*) override { return S_OK; }
  HRESULT GetSelectedPart(int* px, int* py, unsigned int* pw, unsigned int* ph) override {
    *px = 3, *py = 4, *pw = 50, *ph = 60;
    return S_OK;
  }
  HRESULT UpdateDisplayModes(const QString& m, int d) override {
    ++modeUpdates;
    modes = m, defaultMode = d;
    return S_OK;
  }
  HRESULT ShowWindow(char) override { return S_OK; }
  HRESULT SetSliderPositionVP(int p) override { return slider = p, S_OK; }
  HRESULT StartSelecting() override { return S_FALSE; }
  HRESULT UpdatePolygon() override { return S_FALSE; }
  HRESULT GetHDC(QPainter** dc) override {
    painter = new QPainter(&surface);
    *dc = painter;
    return S_OK;
  }
  HRESULT ReleaseHDC(QPainter* dc) override {
    if (dc != painter) return E_FAIL;
    delete painter;
    painter = nullptr;
    return S_OK;
  }
  HRESULT InvalidateView() override { return S_OK; }
  HRESULT GetViewWndSize(int* pw, int* ph) override {
    if (sizesLeft == 0) return E_FAIL;
    if (sizesLeft > 0) --sizesLeft;
    *pw = surface.width(), *ph = surface.height();
    return S_OK;
  }
};

// Registers (on) or removes the test window as the Preview class.
inline void registerPreview(bool on) {
  if (!on) {
    ClassTable::instance().unregisterClass(CLSID_Preview);
    return;
  }
  ClassTable::instance().registerClass({CLSID_Preview,
                                        QStringLiteral("Test.Preview.1"),
                                        {},
                                        {},
                                        [](REFIID riid, void** ppv) { return createComObject<TestPreview>(riid, ppv); },
                                        {}});
}

}  // namespace veyra::views::test
