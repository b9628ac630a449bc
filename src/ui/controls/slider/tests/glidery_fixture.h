#pragma once
// A slider shown offscreen in a host widget, with every event it fires written down.
#include <QTest>
#include <QWidget>
#include <memory>

#include "testsupport/qstring_print.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::controls::slider::test {

struct SliderHost {
  QWidget host;
  CGlideryCtrl* slider = new CGlideryCtrl(&host);
  QStringList events;

  explicit SliderHost(QSize size = {314, 40}) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);  // the same pixels on every host
    host.setFont(f);
    host.resize(size + QSize(20, 20));
    slider->setGeometry(QRect(QPoint(10, 10), size));
    slider->valueChanged().connect([this](int v) { events << QStringLiteral("value %1").arg(v); });
    slider->subValueChanged().connect([this](int v) { events << QStringLiteral("sub %1").arg(v); });
    slider->focusChanged().connect([this](int v) { events << QStringLiteral("focus %1").arg(v); });
    slider->lButtonUp().connect([this](int v) { events << QStringLiteral("up %1").arg(v); });
    slider->mouseLeave().connect([this] { events << QStringLiteral("leave"); });
  }
  void show() {
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
    settle();
  }
  // Lets the queued paints run, so the layout is the current one.
  void settle() {
    slider->repaint();
    QCoreApplication::processEvents();
  }
  const SliderLayout& layout() const { return slider->lastLayout(); }
  QStringList take() { return std::exchange(events, {}); }
};

}  // namespace veyra::controls::slider::test
