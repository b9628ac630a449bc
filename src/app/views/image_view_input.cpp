// What the image view takes of the input itself before the base view hands it on: wheel
// notches for the wheel zoom and the zoom rectangle of a right drag with Ctrl.
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/views/image_view.h"
#include "platform/log_hook.h"

namespace veyra::views {

bool CImageView::event(QEvent* e) {
  try {
    const double dpr = devicePixelRatioF();
    switch (e->type()) {
      case QEvent::Wheel: {
        const auto* w = static_cast<QWheelEvent*>(e);
        if (w->angleDelta().y() != 0) OnWheelNotch(w->angleDelta().y());
        break;
      }
      case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton && m->modifiers() == Qt::ControlModifier && !m_boBusy &&
            m_ptRubberAnchor.x() < 0)
          m_ptRubberAnchor = (m->position() * dpr).toPoint();
        break;
      }
      case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m_ptRubberAnchor.x() >= 0) {
          m_ptRubberEnd = (m->position() * dpr).toPoint();
          update();
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton && m_ptRubberAnchor.x() >= 0) {
          const QPoint at = (m->position() * dpr).toPoint();
          ZoomToRectangle(m->modifiers() == Qt::ControlModifier ? 8u : 0u, at.x(), at.y());
          m_ptRubberAnchor = m_ptRubberEnd = QPoint(-1, -1);  // the drag ends with the button
          update();
          if (m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return true;  // no context menu
        }
        break;
      }
      default: break;
    }
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during OnMouseWheel() of CImageView !"));
  }
  return BaseView::event(e);
}

}  // namespace veyra::views
