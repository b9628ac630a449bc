/*
 * Draws a ruler along one edge of the image view and edits the view's grid lines with the mouse.
 * redraw() renders background, ticks and grid lines into cache_ in device pixels; paintEvent
 * copies that image and adds the mouse marker, so a marker move needs no new rendering. The mouse
 * handlers turn positions into file pixels with filePosAt, change the lines through the view and
 * redraw. m_inGridIndex carries the chosen line from the press to the later move, release or
 * context menu, with -1 for none.
 */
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
  return screen ? int(std::max(screen->size().width(), screen->size().height()) * screen->devicePixelRatio()) : 0;
}

}  // namespace

CRulerView::CRulerView(QWidget* parent) : QWidget(parent) {
  // Qt then skips erasing the background; the cached image has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Created here so that it exists before redraw(), which reads the unit through it, can run.
  m_pUnitProxy = std::make_unique<shelldialogs::WindowUnits>(this, [this] { redraw(); });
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
    // An empty file keeps the zoom at 1 and avoids a division by zero. A 2000 pixel file shown
    // 1000 wide gives a = 0.5; with 10 pixels per millimetre that makes 5 view pixels per
    // millimetre and 127 per inch.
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

// The ruler is drawn in device pixels, the view's own measure, and shown at the screen's scale.
int CRulerView::device(double logical) const { return int(std::lround(logical * devicePixelRatioF())); }

QRect CRulerView::drawingRect() const {
  // At least the longer screen side, so resizing along the ruler within that length keeps the
  // image's size and its memory.
  const int along = std::max({device(width()), device(height()), screenLongerSide()});
  return horizontal() ? QRect(0, 0, along, device(height() + 10)) : QRect(0, 0, device(width() + 10), along);
}

bool CRulerView::gridShown() const { return m_pImageView && m_pImageView->gridShown(); }

std::vector<int> CRulerView::gridLines() const {
  if (!m_pImageView) return {};
  return horizontal() ? m_pImageView->GetGridLinesX() : m_pImageView->GetGridLinesY();
}

// Like the three editing helpers below, this uses the view without a null check; callers test
// gridShown() first, which is false without a view.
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
  // Drawing below is in device pixels, so the ratio left by the previous redraw must be cleared or
  // the painter would scale everything. It is set again once the painter has ended, for paintEvent
  // to show the image at logical size.
  cache_.setDevicePixelRatio(1.0);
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
  // While grid lines are shown only the stretch covered by the design gets the base colour;
  // otherwise the whole ruler does.
  QRect design = r;
  if (gridShown() && !gridLines().empty()) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    const views::Point a = g.fileToScreen(0, 0, false);
    const views::Point b = g.fileToScreen(int(g.fileWidth), int(g.fileHeight), false);
    if (horizontal()) {
      design.setLeft(std::clamp(a.x, 0, r.right()));
      design.setRight(std::clamp(b.x, 0, r.right()));
    } else {
      // View rows count up from the bottom and widget rows down from the top, so the design's far
      // end gives the top: with a view height of 600 and b.y = 500, row 99.
      design.setTop(std::clamp(g.viewHeight - 1 - b.y, 0, r.bottom()));
      design.setBottom(std::clamp(g.viewHeight - 1 - a.y, 0, r.bottom()));
    }
  }
  p.fillRect(design, pal.color(QPalette::Base));
  p.setPen(pal.color(QPalette::WindowText));
  // Taken from the widget's own size, since r reaches 10 logical pixels further and its last row
  // would be out of sight.
  const int edge = device(horizontal() ? height() : width()) - 1;
  if (horizontal())
    p.drawLine(0, edge, r.right(), edge);
  else
    p.drawLine(edge, 0, edge, r.bottom());
  // Grid lines come after the ticks so that they lie on top.
  drawTicks(p, r);
  drawGridLines(p, r);
  p.end();
  cache_.setDevicePixelRatio(devicePixelRatioF());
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
  // The vertical scale counts from the visible bottom row; r.height() can be longer than the
  // widget.
  in.clientHeight = device(height());
  in.scale = devicePixelRatioF();
  ticks_ = rulerTicks(in);
  QFont font = p.font();
  font.setPixelSize(device(9));
  p.setFont(font);
  const int box = device(100), line = device(14);
  for (const RulerTick& t : ticks_) {
    if (horizontal()) {
      p.drawLine(t.pos, t.from, t.pos, r.bottom());
      if (t.labelled)
        p.drawText(QRect(t.labelPos - box, -device(2), box, line), Qt::AlignRight | Qt::AlignTop, t.label);
    } else {
      p.drawLine(t.from, t.pos, r.right(), t.pos);
      if (!t.labelled) continue;
      // The label reads upward, from 2 pixels above its tick.
      p.save();
      // After the turn the text's x axis points up the ruler, so the label starts at labelPos and
      // grows away from its tick.
      p.translate(0, t.labelPos);
      p.rotate(-90);
      p.drawText(QRect(0, 0, box, line), Qt::AlignLeft | Qt::AlignTop, t.label);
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
    // Half the zoom moves the mark to the middle of an enlarged file pixel: at zoom 8 a pixel
    // starting at 40 is marked at 44. At zoom 1 the shift truncates to 0.
    const int at = horizontal() ? s.x + int(g.zoomX / 2) : g.viewHeight - 1 - s.y - int(g.zoomY / 2);
    // Lines outside the ruler get no entry in gridMarks_, so its indices need not match those of
    // gridLines().
    if (at < 0 || at > (horizontal() ? r.right() : r.bottom())) continue;
    gridMarks_.push_back(at);
    const int half = device(2), mark = device(5);
    p.setPen(Qt::black);
    if (horizontal()) {
      p.fillRect(at - half, 0, mark, mark, Qt::black);
      p.drawLine(at, half, at, r.bottom());
    } else {
      p.fillRect(0, at - half, mark, mark, Qt::black);
      p.drawLine(half, at, r.right(), at);
    }
  }
}

void CRulerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, cache_);
  if (m_inMarkerPos <= 0 || m_inMarkerPos >= device(horizontal() ? width() : height())) return;
  // White in difference mode inverts what lies beneath, which keeps the marker visible on the
  // light background and on black grid marks alike.
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.setPen(Qt::white);
  // The marker is kept in device pixels while this painter works in logical ones: 300 at a ratio
  // of 1.5 is drawn at 200.
  const double at = m_inMarkerPos / devicePixelRatioF();
  if (horizontal())
    p.drawLine(QPointF(at, 0), QPointF(at, height() - 4));
  else
    p.drawLine(QPointF(0, at), QPointF(width() - 4, at));
}

void CRulerView::resizeEvent(QResizeEvent*) { redraw(); }

void CRulerView::OnUpdate(views::RulerHint hint, int value) {
  using views::RulerHint;
  const bool mine = horizontal() ? (hint == RulerHint::ViewStartX || hint == RulerHint::MouseX)
                                 : (hint == RulerHint::ViewStartY || hint == RulerHint::MouseY);
  if (!mine) return;
  // A mouse hint moves only the marker and reuses the cached image; a new view start shifts the
  // ticks and needs a full redraw.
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
  const int x = device(client.x()), y = device(client.y());
  // The row is flipped because the view counts upward: with a view height of 600, device row 599
  // becomes offset 0 from viewStartY.
  const views::Point f = g.viewToFile(g.viewStartX + x, g.viewStartY + g.viewHeight - y - 1, false);
  return horizontal() ? f.x : f.y;
}

void CRulerView::showPopup(QPoint client, int value) {
  if (!m_pValuePopup) m_pValuePopup = new CRulerPopup(1.0, this);
  if (m_pImageView) {
    const views::ViewGeometry& g = m_pImageView->state().geometry;
    // Set on every showing, since the popup is made once and kept while the view's resolution or
    // the ruler's axis can change.
    m_pValuePopup->setResolution(horizontal() ? g.resX : g.resY);
  }
  // Comes before move and show, so the popup already has its text and size when it appears.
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
  // Remembers the line under a right click for contextMenuEvent, which does not search again for a
  // menu opened by mouse.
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
    // Shows the line's stored position, which can differ from the file pixel under the mouse.
    showPopup(m_ptPress, gridLines()[std::size_t(m_inGridIndex)]);
  } else {
    // The count before adding is the index of a line appended at the end: with 3 lines the new one
    // becomes 3. A drag can then move it straight away.
    m_inGridIndex = int(gridLines().size());
    addGridLine(m_inGridPosFP);
    showPopup(m_ptPress, m_inGridPosFP);
  }
  redraw();
}

void CRulerView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // A press without movement must not shift the line, so the press point itself is skipped. The
  // index is checked against the current list because it was stored by an earlier event.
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
  // Dragging a line out over the top of the horizontal ruler, or the left of the vertical one,
  // deletes it. Qt keeps sending mouse events to the ruler while the button is down, so negative
  // coordinates do arrive.
  const bool beyondOuterEdge = horizontal() ? at.y() < 0 : at.x() < 0;
  if (beyondOuterEdge && gridShown() && m_inGridIndex >= 0 && m_inGridIndex < int(gridLines().size())) {
    removeGridLine(m_inGridIndex);
    // Cleared so that a later move or menu does not act on the line that took over this index.
    m_inGridIndex = -1;
    redraw();
  }
  if (m_pValuePopup) m_pValuePopup->hide();
  activateImageView();
  QWidget::mouseReleaseEvent(e);
}

void CRulerView::contextMenuEvent(QContextMenuEvent* e) {
  if (!gridShown()) return;
  // A menu opened from the keyboard has no right press before it, so the line is looked up here.
  if (e->reason() != QContextMenuEvent::Mouse) m_inGridIndex = findGridLine(filePosAt(e->pos()));
  QMenu menu(this);
  QAction* one = menu.addAction(menuLabel(kDeleteGridLine));
  one->setEnabled(m_inGridIndex != -1);
  QAction* all = menu.addAction(menuLabel(kDeleteAllGridLines));
  all->setEnabled(!gridLines().empty());
  QAction* chosen = menu.exec(e->globalPos());
  // The index is tested again because exec runs its own event loop, during which the list may have
  // changed. A dismissed menu returns null and matches neither branch.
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
  // During a drag the pointer may leave the ruler, and the size cursor must stay until the button
  // is released.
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
