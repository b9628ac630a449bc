/*
 * Fills its own area with the system button colour and keeps the tool panel below a free band at
 * the top, with the panel's height held at zero when the window is shorter than that band.
 */
#include "tool_base_wnd.h"

#include <QPainter>
#include <QResizeEvent>

#include "object_tool_panel.h"
#include "platform/sys_colors.h"

namespace veyra::print::colouring_preview {

CToolBaseWnd::CToolBaseWnd(QWidget* parent) : QWidget(parent), dialog_(new CObjectToolPanel(this)) {
  setObjectName(QStringLiteral("104"));
  // Qt no longer clears the background, so paintEvent has to cover the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  dialog_->setGeometry(0, kBand, kFirstWidth, std::max(0, height() - kBand));
  dialog_->show();
}

void CToolBaseWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  p.fillRect(rect(), QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int((face >> 16) & 0xFF)));
}

void CToolBaseWnd::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  dialog_->setGeometry(0, kBand, e->size().width(), std::max(0, e->size().height() - kBand));
}

}  // namespace veyra::print::colouring_preview
