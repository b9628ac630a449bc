#include "app/shell/childframes/rulers/ruler_view.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/rulers/ruler_popup.h"
#include "app/shell/frame/frame_dialogs.h"

namespace veyra::app::rulers {
namespace {

constexpr int kDeleteGridLine = 35038, kDeleteAllGridLines = 35039;

int screenLongerSide() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? std::max(screen->size().width(), screen->size().height()) : 0;
}

}  // namespace

CRulerView::CRulerView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  m_pUnitProxy = std::make_unique<RulerUnits>(this, [this] { redraw(); });
}

CRulerView::~CRulerView() = default;

void CRulerView::SetOrientation(int orientation) {
  m_inOrientation = orientation ? 1 : 0;
  setObjectName(horizontal() ? QStringLiteral("HorizontalRuler") : QStringLiteral("VerticalRuler"));
  redraw();
}

void CRulerView::setImageView(DesignView* view) {
  m_pImageView = view;
  redraw();
}

double CRulerView::pixelsPerUnit(double* viewZoom) const {
  double a = 1.0, res = 1.0;
  if (m_pImageView) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    const unsigned int file = horizontal() ? g.fileWidth : g.fileHeight;
    const int vp = horizontal() ? g.fileWidthVP : g.fileHeightVP;
    if (file) a = double(vp) / file;
    res = horizontal() ? g.resX : g.resY;
  }
  if (viewZoom) *viewZoom = a;
  switch (m_pUnitProxy->GetLengthUnit()) {
    case LengthUnit_mm: return res * a;
    case LengthUnit_inch: return res * 25.4 * a;
    default: return a;
  }
}

QRect CRulerView::drawingRect() const {
  const int along = std::max({width(), height(), screenLongerSide()});
  return horizontal() ? QRect(0, 0, along, height() + 10) : QRect(0, 0, width() + 10, along);
}

bool CRulerView::gridShown() const { return m_pImageView && m_pImageView->gridShown(); }

std::vector<int> CRulerView::gridLines() const {
  if (!m_pImageView) return {};
  return horizontal() ? m_pImageView->GetGridLinesX() : m_pImageView->GetGridLinesY();
}

int CRulerView::findGridLine(int pos) const {
  int index = -1;
  const bool found = horizontal() ? m_pImageView->FindGridLineX(pos, &index) : m_pImageView->FindGridLineY(pos, &index);
  return found ? index : -1;
}

void CRulerView::addGridLine(int pos) {
  horizontal() ? m_pImageView->AddGridLineX(pos, true) : m_pImageView->AddGridLineY(pos, true);
}

void CRulerView::moveGridLine(int pos, int index) {
  horizontal() ? m_pImageView->MoveGridLineX(pos, index, true) : m_pImageView->MoveGridLineY(pos, index, true);
}

void CRulerView::removeGridLine(int index) {
  horizontal() ? m_pImageView->RemoveGridLineX(index, true) : m_pImageView->RemoveGridLineY(index, true);
}

void CRulerView::redraw() {
  const QRect r = drawingRect();
  if (cache_.size() != r.size()) cache_ = QImage(r.size(), QImage::Format_RGB32);
  QPainter p(&cache_);
  const QPalette& pal = palette();
  p.fillRect(r, pal.color(QPalette::Button));
  if (m_pImageView) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    m_inStartFP = horizontal() ? g.viewToFile(m_pImageView->GetRulerPosX(), 0, false).x
                               : g.viewToFile(0, m_pImageView->GetRulerPosY(), false).y;
  } else {
    m_inStartFP = 0;
  }
  QRect design = r;
  if (gridShown() && !gridLines().empty()) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    const views::Point a = g.fileToScreen(0, 0, false);
    const views::Point b = g.fileToScreen(int(g.fileWidth), int(g.fileHeight), false);
    if (horizontal()) {
      design.setLeft(std::clamp(a.x, 0, r.right()));
      design.setRight(std::clamp(b.x, 0, r.right()));
    } else {
      design.setTop(std::clamp(g.viewHeight - 1 - b.y, 0, r.bottom()));
      design.setBottom(std::clamp(g.viewHeight - 1 - a.y, 0, r.bottom()));
    }
  }
  p.fillRect(design, pal.color(QPalette::Base));
  p.setPen(pal.color(QPalette::WindowText));
  if (horizontal())
    p.drawLine(0, height() - 1, r.right(), height() - 1);
  else
    p.drawLine(width() - 1, 0, width() - 1, r.bottom());
  drawTicks(p, r);
  drawGridLines(p, r);
  update();
}

void CRulerView::drawTicks(QPainter& p, const QRect& r) {
  double a = 1.0;
  RulerScaleInput in;
  in.pixelsPerUnit = pixelsPerUnit(&a);
  in.viewZoom = a;
  in.startFP = m_inStartFP;
  in.horizontal = horizontal();
  in.length = horizontal() ? r.width() : r.height();
  in.clientHeight = height();
  ticks_ = rulerTicks(in);
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  for (const RulerTick& t : ticks_) {
    if (horizontal()) {
      p.drawLine(t.pos, t.from, t.pos, r.bottom());
      if (t.labelled) p.drawText(QRect(t.labelPos - 100, -2, 100, 14), Qt::AlignRight | Qt::AlignTop, t.label);
    } else {
      p.drawLine(t.from, t.pos, r.right(), t.pos);
      if (!t.labelled) continue;
      // The label reads upward, from 2 pixels above its tick.
      p.save();
      p.translate(0, t.labelPos);
      p.rotate(-90);
      p.drawText(QRect(0, 0, 100, 14), Qt::AlignLeft | Qt::AlignTop, t.label);
      p.restore();
    }
  }
}

void CRulerView::drawGridLines(QPainter& p, const QRect& r) {
  gridMarks_.clear();
  if (!gridShown()) return;
  const views::ViewGeometry& g = m_pImageView->state().geometry;
  for (int line : gridLines()) {
    const views::Point s = horizontal() ? g.fileToScreen(line, 0, false) : g.fileToScreen(0, line, false);
    const int at = horizontal() ? s.x + int(g.zoomX / 2) : g.viewHeight - 1 - s.y - int(g.zoomY / 2);
    if (at < 0 || at > (horizontal() ? r.right() : r.bottom())) continue;
    gridMarks_.push_back(at);
    if (horizontal()) {
      p.fillRect(at - 2, 0, 5, 5, Qt::black);
      p.setPen(Qt::black);
      p.drawLine(at, 2, at, r.bottom());
    } else {
      p.fillRect(0, at - 2, 5, 5, Qt::black);
      p.setPen(Qt::black);
      p.drawLine(2, at, r.right(), at);
    }
  }
}

void CRulerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, cache_);
  if (m_inMarkerPos <= 0 || m_inMarkerPos >= (horizontal() ? width() : height())) return;
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.setPen(Qt::white);
  if (horizontal())
    p.drawLine(m_inMarkerPos, 0, m_inMarkerPos, height() - 4);
  else
    p.drawLine(0, m_inMarkerPos, width() - 4, m_inMarkerPos);
}

void CRulerView::resizeEvent(QResizeEvent*) { redraw(); }

void CRulerView::OnUpdate(views::RulerHint hint, int value) {
  using views::RulerHint;
  const bool mine = horizontal() ? (hint == RulerHint::ViewStartX || hint == RulerHint::MouseX)
                                 : (hint == RulerHint::ViewStartY || hint == RulerHint::MouseY);
  if (!mine) return;
  if (hint == RulerHint::MouseX || hint == RulerHint::MouseY) {
    m_inMarkerPos = value;
    update();
    return;
  }
  redraw();
}

int CRulerView::filePosAt(QPoint client) const {
  if (!m_pImageView) return 0;
  const views::ViewGeometry& g = m_pImageView->state().geometry;
  const views::Point f = g.viewToFile(g.viewStartX + client.x(), g.viewStartY + g.viewHeight - client.y() - 1, false);
  return horizontal() ? f.x : f.y;
}

void CRulerView::showPopup(QPoint client, int value) {
  if (!m_pValuePopup) m_pValuePopup = new CRulerPopup(1.0, this);
  if (m_pImageView) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    m_pValuePopup->setResolution(horizontal() ? g.resX : g.resY);
  }
  m_pValuePopup->SetValue(value);
  const QPoint at =
      horizontal() ? mapToGlobal(QPoint(client.x(), -2 - 20)) : mapToGlobal(QPoint(width() + 1, client.y() - 20));
  m_pValuePopup->move(at);
  m_pValuePopup->show();
}

void CRulerView::refreshCursor() {
  if (m_boSizeCursor)
    setCursor(horizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
  else
    setCursor(Qt::ArrowCursor);
}

void CRulerView::mousePressEvent(QMouseEvent* e) {
  m_ptPress = e->position().toPoint();
  if (e->button() == Qt::RightButton && gridShown()) {
    m_boSizeCursor = false;
    m_inGridIndex = findGridLine(filePosAt(m_ptPress));
  }
  if (e->button() != Qt::LeftButton || !gridShown()) return QWidget::mousePressEvent(e);
  m_inGridPosFP = filePosAt(m_ptPress);
  m_inGridIndex = findGridLine(m_inGridPosFP);
  if (m_inGridIndex >= 0) {
    m_boSizeCursor = true;
    refreshCursor();
    showPopup(m_ptPress, gridLines()[std::size_t(m_inGridIndex)]);
  } else {
    m_inGridIndex = int(gridLines().size());
    addGridLine(m_inGridPosFP);
    showPopup(m_ptPress, m_inGridPosFP);
  }
  redraw();
}

void CRulerView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if ((e->buttons() & Qt::LeftButton) && m_inGridIndex >= 0 && gridShown() && at != m_ptPress &&
      m_inGridIndex < int(gridLines().size())) {
    m_inGridPosFP = filePosAt(at);
    showPopup(at, m_inGridPosFP);
    moveGridLine(m_inGridPosFP, m_inGridIndex);
    m_boSizeCursor = true;
    refreshCursor();
    redraw();
  }
  QWidget::mouseMoveEvent(e);
}

void CRulerView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  m_boSizeCursor = false;
  refreshCursor();
  const QPoint at = e->position().toPoint();
  const bool beyondOuterEdge = horizontal() ? at.y() < 0 : at.x() < 0;
  if (beyondOuterEdge && gridShown() && m_inGridIndex >= 0 && m_inGridIndex < int(gridLines().size())) {
    removeGridLine(m_inGridIndex);
    m_inGridIndex = -1;
    redraw();
  }
  if (m_pValuePopup) m_pValuePopup->hide();
  activateImageView();
  QWidget::mouseReleaseEvent(e);
}

void CRulerView::contextMenuEvent(QContextMenuEvent* e) {
  if (!gridShown()) return;
  if (e->reason() != QContextMenuEvent::Mouse) m_inGridIndex = findGridLine(filePosAt(e->pos()));
  QMenu menu(this);
  QAction* one = menu.addAction(menuLabel(kDeleteGridLine));
  one->setEnabled(m_inGridIndex != -1);
  QAction* all = menu.addAction(menuLabel(kDeleteAllGridLines));
  all->setEnabled(!gridLines().empty());
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == one && m_inGridIndex >= 0 && m_inGridIndex < int(gridLines().size())) {
    removeGridLine(m_inGridIndex);
    m_inGridIndex = -1;
  } else if (chosen == all) {
    horizontal() ? m_pImageView->ClearGridLinesX(true) : m_pImageView->ClearGridLinesY(true);
  }
  redraw();
}

void CRulerView::keyReleaseEvent(QKeyEvent* e) {
  activateImageView();
  QWidget::keyReleaseEvent(e);
}

void CRulerView::leaveEvent(QEvent* e) {
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    m_boSizeCursor = false;
    refreshCursor();
  }
  QWidget::leaveEvent(e);
}

void CRulerView::activateImageView() {
  if (m_pImageView) m_pImageView->setFocus();
}

}  // namespace veyra::app::rulers
