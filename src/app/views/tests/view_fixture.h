#pragma once
// A base view on the offscreen platform with its protected state reachable, a main frame
// that records what the view asked of it, and input sent as the window system would.
#include <QCoreApplication>
#include <QMouseEvent>
#include <vector>

#include "app/views/base_view.h"
#include "app/views/view_frame.h"

namespace veyra::views::test {

class OpenView : public BaseView {
 public:
  OpenView() {
    resize(200, 100);
    SetViewWidth(200);  // a hidden widget gets no resize event
    SetViewHeight(100);
  }
  using BaseView::m_boDistanceRulerActive;
  using BaseView::m_boMagicSelection;
  using BaseView::m_inEventParam;
  using BaseView::m_pAutoPolygonHandler;
  using BaseView::m_pEventHandler;
  using BaseView::m_pMeasureEventHandler;
  using BaseView::m_pPolygonHandler;
  using BaseView::m_pRenderPipeline;
};

struct RecordingFrame : ViewFrame {
  struct Menu {
    int menu, value;
    QPoint at;
  };
  std::vector<std::vector<unsigned int>> hotKeys;  // each list handed over
  std::vector<Menu> menus;
  void SetSuppressedHotKeys(const unsigned int* keys, const unsigned int*, unsigned short count) override {
    hotKeys.emplace_back(keys, keys + count);
  }
  void UpdateZoomCombo(BaseView*, double, bool) override {}
  void SelectZoomComboItem(int) override {}
  unsigned int SoftBorderDistance() override { return 12; }
  void ShowPopupMenu(int menu, int value, QPoint at, QWidget*) override { menus.push_back({menu, value, at}); }
};

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace veyra::views::test
