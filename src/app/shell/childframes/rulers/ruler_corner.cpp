/*
 * Paints the current length unit's short name and lets the user change it. A left click asks
 * nextUnit for the other unit and writes it to the unit proxy; the context menu writes the unit
 * mode instead. Neither handler repaints: the callback given to the proxy in the constructor tells
 * the listener and then schedules the repaint. Keyboard focus is handed on through a second
 * callback after a left click or a key release.
 */
#include "app/shell/childframes/rulers/ruler_corner.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "app/shell/childframes/rulers/ruler_popup.h"
#include "app/shell/frame/frame_dialogs.h"

namespace veyra::app::rulers {
namespace {

constexpr int kTextPixel = 61474, kTextMillimetre = 61475, kTextInch = 61476;
constexpr int kMetricMode = 35050, kImperialMode = 35051;

}  // namespace

CRulerCornerView::CRulerCornerView(QWidget* parent)
    : QWidget(parent), m_pUnitProxy(this, [this] {
        // The listener is looked up when the callback runs, so it can be set, or left empty, after
        // construction.
        if (unitChanged_) unitChanged_();
        update();
      }) {
  setObjectName(QStringLiteral("RulerCorner"));
}

_ELengthUnit CRulerCornerView::nextUnit(_EUnitMode mode, _ELengthUnit unit) {
  // In metric mode pixel gives millimetre, and millimetre gives pixel; an inch left over from the
  // other mode also goes to pixel first. With a mode that is neither metric nor inch the unit
  // comes back unchanged.
  if (mode == UnitMode_Metric) return unit == LengthUnit_Pixel ? LengthUnit_mm : LengthUnit_Pixel;
  if (mode == UnitMode_Inch) return unit == LengthUnit_Pixel ? LengthUnit_inch : LengthUnit_Pixel;
  return unit;
}

QString CRulerCornerView::unitText() const {
  switch (m_pUnitProxy.GetLengthUnit()) {
    case LengthUnit_mm: return shell::textOf(kTextMillimetre);
    case LengthUnit_inch: return shell::textOf(kTextInch);
    default: return shell::textOf(kTextPixel);
  }
}

void CRulerCornerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  p.setPen(palette().color(QPalette::WindowText));
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.drawText(rect().adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, unitText());
}

void CRulerCornerView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    shelldialogs::WindowUnits& proxy = m_pUnitProxy;
    const _ELengthUnit unit = proxy.GetLengthUnit();
    const _ELengthUnit next = nextUnit(proxy.GetUnitMode(), unit);
    // An unchanged unit is not written back, but the click still hands over the focus.
    if (next != unit) proxy.SetLengthUnit(next);
    activateView();
  }
  QWidget::mouseReleaseEvent(e);
}

void CRulerCornerView::keyReleaseEvent(QKeyEvent* e) {
  activateView();
  QWidget::keyReleaseEvent(e);
}

void CRulerCornerView::contextMenuEvent(QContextMenuEvent* e) {
  shelldialogs::WindowUnits& proxy = m_pUnitProxy;
  QMenu menu(this);
  QAction* metric = menu.addAction(menuLabel(kMetricMode));
  QAction* imperial = menu.addAction(menuLabel(kImperialMode));
  metric->setCheckable(true);
  imperial->setCheckable(true);
  metric->setChecked(proxy.GetUnitMode() == UnitMode_Metric);
  imperial->setChecked(proxy.GetUnitMode() == UnitMode_Inch);
  // exec returns null when the menu is dismissed, which matches neither action and leaves the mode
  // alone.
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == metric) proxy.SetUnitMode(UnitMode_Metric);
  if (chosen == imperial) proxy.SetUnitMode(UnitMode_Inch);
}

void CRulerCornerView::activateView() {
  if (activateView_) activateView_();
}

}  // namespace veyra::app::rulers
