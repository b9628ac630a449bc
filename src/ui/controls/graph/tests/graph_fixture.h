/*
 * Gives the tests one live editor and a way to drive it like a user. A curve goes in through
 * set(), settle() paints it, and that paint produces the layout from which at() turns an index and
 * a value into a pixel for the mouse helpers. The editor's signals append to a list that take()
 * hands over and empties. Call show() and settle() before at(), or the pixel comes from a layout
 * that does not match the curve.
 */
#pragma once
// A graph editor shown offscreen in a host widget, with its events written down and mouse
// input sent with explicit buttons and keys.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/memory.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/graph/graph_area.h"

namespace veyra::controls::graph::test {

struct GraphHost {
  QWidget host;
  // The host must be declared first, as its address is used here; as the parent it also deletes
  // the editor.
  CGraphArea* graph = new CGraphArea(&host);
  QStringList events;

  explicit GraphHost(QSize size = {300, 200}) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    host.setFont(f);
    host.resize(size + QSize(20, 20));
    graph->setGeometry(QRect(QPoint(10, 10), size));
    // The handlers hold this, so the object has to stay where it was built.
    graph->graphValueChanged().connect([this] { events << QStringLiteral("value"); });
    graph->rasterGraphModeChanged().connect([this] { events << QStringLiteral("mode"); });
  }
  void show() {
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
    settle();
  }
  void settle() {
    // repaint() paints at once, where update() would only queue it; events already posted follow.
    graph->repaint();
    QCoreApplication::processEvents();
  }
  HRESULT set(std::vector<unsigned short> v, int maximum, short g = 0) {
    return graph->SetGraphArray(short(v.size()), short(maximum), v.data(), g);
  }
  std::vector<int> values() const { return graph->curve().values(); }
  const GraphLayout& layout() const { return graph->lastLayout(); }
  // The pixel of index i at value v, as the curve is drawn.
  QPoint at(int i, int v) const {
    const GraphLayout& l = layout();
    return {l.L + int(i * l.xs + 0.5), l.T + l.H - int(v * l.ys + 0.5)};
  }
  QStringList take() { return std::exchange(events, {}); }

  void mouse(QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(pt), QPointF(graph->mapToGlobal(pt)), button, buttons, mods);
    QApplication::sendEvent(graph, &e);
  }
  void hover(QPoint pt) { mouse(QEvent::MouseMove, pt, Qt::NoButton, Qt::NoButton); }
  void press(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton, mods);
  }
  void drag(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton, mods);
  }
  void release(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton, mods);
  }
  void click(QPoint pt) {
    press(pt);
    release(pt);
  }
};

// The last value is exactly m: identity(256, 255) runs from int(0.996) = 0 to 255.
inline std::vector<unsigned short> identity(int n, int m) {
  std::vector<unsigned short> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = static_cast<unsigned short>(int(double(m) / n * (i + 1)));
  return v;
}

}  // namespace veyra::controls::graph::test
