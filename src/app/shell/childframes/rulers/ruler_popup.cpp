/*
 * Shows a file pixel position as text in the current length unit, in a small frameless window.
 * SetValue stores the position, fits the window to the text and paints at once; a unit change
 * comes in through the proxy's callback, which reloads the unit and its name. The value stays in
 * file pixels throughout and is converted only in text().
 */
#include "app/shell/childframes/rulers/ruler_popup.h"

#include <QPainter>

#include "app/shell/frame/frame_dialogs.h"

namespace veyra::app::rulers {
namespace {
constexpr int kUnitPixel = 51, kUnitMillimetre = 52, kUnitInch = 53;
}  // namespace

QString menuLabel(int command) {
  const QString s = shell::textOf(command);
  // Without a line break lastIndexOf gives -1, so mid(0) returns the whole text.
  return s.mid(s.lastIndexOf(u'\n') + 1);
}

CRulerPopup::CRulerPopup(double res, QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint),
      m_pUnitProxy(this, [this] { readUnit(); }),
      m_dbRes(res > 0 ? res : 1.0) {
  // Keeps the focus where it is when the popup appears during a drag.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("251"));
  readUnit();
  hide();
}

void CRulerPopup::readUnit() {
  m_inLengthUnit = m_pUnitProxy.GetLengthUnit();
  const int text = m_inLengthUnit == LengthUnit_mm     ? kUnitMillimetre
                   : m_inLengthUnit == LengthUnit_inch ? kUnitInch
                                                       : kUnitPixel;
  m_bstrUnitText = shell::textOf(text);
  update();
}

QString CRulerPopup::text() const {
  // Checked again because setResolution stores its argument untested, and the value is a divisor
  // below. At 10 pixels per millimetre, 254 pixels read 25.40 in millimetres and 1.00 in inches.
  const double res = m_dbRes > 0 ? m_dbRes : 1.0;
  switch (m_inLengthUnit) {
    case LengthUnit_mm: return QString::asprintf("%.2f ", m_inValue / res) + m_bstrUnitText;
    case LengthUnit_inch: return QString::asprintf("%.2f ", m_inValue / (25.4 * res)) + m_bstrUnitText;
    default: return QString::asprintf("%d ", m_inValue) + m_bstrUnitText;
  }
}

void CRulerPopup::SetValue(int value) {
  m_inValue = value;
  const QSize need = fontMetrics().size(0, text()) + QSize(6, 4);
  // The width only grows, so the window does not shrink and widen as the digits change during a
  // drag.
  if (need.width() > width() || need.height() != height()) resize(std::max(need.width(), width()), need.height());
  repaint();
}

void CRulerPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(rect().adjusted(1, 1, -1, -1));
  p.setPen(palette().color(QPalette::ToolTipText));
  p.drawText(rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text());
}

}  // namespace veyra::app::rulers
