/*
 * Keeps one growing list of values per indicator and draws a window of it, whose start is held
 * both as a count of values and as a pixel offset. New data extends the scroll range and requests
 * a repaint; while the graph follows the newest values, paintEvent works out the window's start
 * before it draws anything. A drag stops the following here and in the hooked graphs, and
 * releasing the bar or the End key resumes it. layoutAreas divides the widget into graph, scroll
 * bar and legend, and painting the legend records the entry rectangles that the mouse handlers
 * test.
 */
#include "history_graph_ctrl.h"

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

#include "colour_p.h"

namespace veyra::widgets {

namespace {

QFont legendFont() {
  QFont font(QStringLiteral("Verdana"), 8);
  font.setStyleHint(QFont::SansSerif);  // the system sans where Verdana is missing
  return font;
}

// The row of value v on a graph of height pixels for a range of span: the top row holds the
// span's end and the bottom row its start.
int row(std::int64_t v, std::int64_t span, int height, int lift) {
  // The 64-bit product keeps v * height from overflowing. With height 200 and span 100, the value
  // 42 gives 200 - 84 = 116, or 115 with a lift of 1. Only the two near misses, height (value 0
  // without lift) and -1 (the span's end with lift 1), are pulled onto the edge rows; values
  // further out are left to the painter's clipping. A span of 0 would divide by zero, so both
  // callers are guarded against it.
  const int y = int(height - v * height / span) - lift;
  return y == height ? height - 1 : y == -1 ? 0 : y;
}

}  // namespace

CHistoryGraphCtrl::CHistoryGraphCtrl(QWidget* parent)
    : QWidget(parent), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
  scrollBar_->setObjectName(QString::number(kScrollBarId));
  scrollBar_->setRange(0, 0);
  setMouseTracking(true);
  // Without keyboard focus the widget would not receive the End key handled in keyReleaseEvent.
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the background, so paintGraph and paintLegend have to fill their areas
  // completely.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(scrollBar_, &QScrollBar::sliderMoved, this, [this](int value) { scrolled(true, value); });
  connect(scrollBar_, &QScrollBar::sliderReleased, this, [this] { scrolled(false, scrollBar_->value()); });
  // Arrow, page and wheel steps arrive here. The signal is sent before the bar's value changes, so
  // the new place is read from sliderPosition(). Slider moves are left out because sliderMoved
  // already reports drags, and handling them here would resume the following in mid-drag.
  connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
      scrolled(false, scrollBar_->sliderPosition());
  });
  entries_.fill(QRect());
}

CHistoryGraphCtrl::~CHistoryGraphCtrl() = default;

int CHistoryGraphCtrl::AddIndicator(const HISTORYGRAPHINFO& info) {
  if (int(indicators_.size()) >= kMaxIndicators) return -1;
  indicators_.push_back(info);
  // series_ and indicators_ grow together, so one index serves both.
  series_.emplace_back();
  update();
  return int(indicators_.size()) - 1;
}

void CHistoryGraphCtrl::AddData(int index, int value) {
  if (index < 0 || index >= int(series_.size())) return;
  series_[size_t(index)].push_back(value);
  updateScrollRange();
  update();
}

void CHistoryGraphCtrl::SetSpace(int space) {
  if (space < 1) return;
  space_ = space;
  layoutAreas();
  update();
}

void CHistoryGraphCtrl::SetGridSize(int size) {
  if (size < 1) return;
  gridSize_ = size;
  update();
}

void CHistoryGraphCtrl::SetLegendHeight(int height) {
  legendSize_ = std::max(height, 0);
  leftLegend_ = false;
  layoutAreas();
  update();
}

void CHistoryGraphCtrl::SetLeftLegend(bool left) {
  leftLegend_ = left;
  update();
}

void CHistoryGraphCtrl::ShowScroller(bool show) {
  scrollerShown_ = show;
  scrollBar_->setVisible(show);
  layoutAreas();
  update();
}

void CHistoryGraphCtrl::AddScrollHook(CHistoryGraphCtrl* other) {
  if (!other || other == this) return;
  // The guarded pointer turns null when the other graph is destroyed, and the loops over hooks_
  // skip it. Hooks are not passed on: a graph hooked to the other one does not move with this one.
  hooks_.emplace_back(other);
  other->ShowScroller(false);
}

int CHistoryGraphCtrl::longestSeries() const {
  size_t longest = 0;
  for (const auto& s : series_) longest = std::max(longest, s.size());
  return int(longest);
}

int CHistoryGraphCtrl::GetVirtualViewWidth() const { return longestSeries() * space_; }

void CHistoryGraphCtrl::resizeEvent(QResizeEvent*) { layoutAreas(); }

// The bar's height is reserved first and the legend is cut to what remains, so no area gets a
// negative height. With the legend below, a 400 x 300 widget, a bar of 16 and a legend of 100 give
// a graph 184 high, the bar at y 184 and the legend at y 200.
void CHistoryGraphCtrl::layoutAreas() {
  const int w = width(), h = height();
  const int scrollHeight = scrollerShown_ ? scrollBar_->sizeHint().height() : 0;
  const int legend = std::clamp(legendSize_, 0, leftLegend_ ? w : std::max(h - scrollHeight, 0));
  if (leftLegend_) {
    graphArea_ = QRect(legend, 0, w - legend, std::max(h - scrollHeight, 0));
    legendArea_ = QRect(0, 0, legend, h);
    scrollBar_->setGeometry(legend, h - scrollHeight, w - legend, scrollHeight);
  } else {
    graphArea_ = QRect(0, 0, w, std::max(h - scrollHeight - legend, 0));
    legendArea_ = QRect(0, h - legend, w, legend);
    scrollBar_->setGeometry(0, graphArea_.height(), w, scrollHeight);
  }
  // Whole value steps that fit across the graph, 400 / 5 = 80. It must be set before
  // updateScrollRange, which reads it.
  page_ = graphArea_.width() / space_;
  updateScrollRange();
}

void CHistoryGraphCtrl::updateScrollRange() {
  const QSignalBlocker quiet(scrollBar_);
  scrollBar_->setPageStep(std::max(page_, 1));
  // 250 values with a page of 80 give positions 0 to 170; when all values fit, the range collapses
  // to 0.
  scrollBar_->setRange(0, std::max(longestSeries() - page_, 0));
}

// position is read only while tracking. Any other action resumes the following, and the next paint
// then replaces the position left by the drag.
void CHistoryGraphCtrl::scrolled(bool tracking, int position) {
  followNewest_ = true;
  if (tracking) {
    followNewest_ = false;
    userScrolling_ = true;
    scrollPos_ = position;
    scrollOffset_ = space_ * scrollPos_;
  } else {
    userScrolling_ = false;
  }
  update();
  for (const auto& hook : hooks_) {
    if (!hook) continue;
    hook->followNewest_ = !userScrolling_;
    hook->scrollPos_ = scrollPos_;
    hook->scrollOffset_ = scrollOffset_;
    // Repainted at once rather than queued, so the hooked graphs keep up during a drag.
    hook->repaint();
  }
}

void CHistoryGraphCtrl::followInAll() {
  followNewest_ = true;
  update();
  for (const auto& hook : hooks_) {
    if (!hook) continue;
    hook->followNewest_ = true;
    hook->update();
  }
}

void CHistoryGraphCtrl::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_End) followInAll();
  QWidget::keyReleaseEvent(event);
}

// Uses the rectangles of the last legend painting; before the first one they are empty and contain
// no point.
int CHistoryGraphCtrl::entryAt(const QPoint& pos) const {
  const int count = std::min(int(indicators_.size()), kMaxIndicators);
  for (int i = 0; i < count; ++i)
    if (entries_[size_t(i)].contains(pos)) return i;
  return -1;
}

void CHistoryGraphCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (indicators_.size() < 2) return;
  const int over = entryAt(event->position().toPoint());
  bool changed = false;
  // Runs over all slots so that the entry the pointer left loses its highlight too. A hidden
  // series is never lit, and a repaint is requested only when some flag changed.
  for (int i = 0; i < kMaxIndicators; ++i) {
    const bool lit = i == over && !hidden_[size_t(i)];
    changed |= highlighted_[size_t(i)] != lit;
    highlighted_[size_t(i)] = lit;
  }
  if (changed) update();
}

void CHistoryGraphCtrl::leaveEvent(QEvent*) {
  if (std::none_of(highlighted_.begin(), highlighted_.end(), [](bool b) { return b; })) return;
  highlighted_.fill(false);
  update();
}

void CHistoryGraphCtrl::mousePressEvent(QMouseEvent* event) {
  if (indicators_.size() < 2 || event->button() != Qt::LeftButton) return;
  const int i = entryAt(event->position().toPoint());
  if (i < 0) return;
  hidden_[size_t(i)] = !hidden_[size_t(i)];
  highlighted_[size_t(i)] = false;
  update();
}

void CHistoryGraphCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (followNewest_) {
    // The position goes negative while the values do not fill the page, which pushes them to the
    // right edge. With 10 values, a page of 80 and 5 pixels per value it is -71, the offset is
    // -355, and the newest value is drawn at 45 + 355 = 400. The scroll bar clamps its own value
    // to its range, but scrollPos_ keeps the negative number.
    scrollPos_ = longestSeries() - page_ - 1;
    scrollOffset_ = space_ * scrollPos_;
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setValue(scrollPos_);
  }
  paintGraph(painter);
  paintLegend(painter);
}

void CHistoryGraphCtrl::paintGraph(QPainter& painter) {
  if (graphArea_.isEmpty()) return;
  painter.save();
  painter.setClipRect(graphArea_);
  painter.translate(graphArea_.topLeft());
  const int w = graphArea_.width(), h = graphArea_.height();
  painter.fillRect(0, 0, w, h, qcolour(backColour_));
  painter.setPen(qcolour(gridColour_));
  const int firstLength = series_.empty() ? 0 : int(series_[0].size());
  // Grid lines are tied to the data and move with it. The negative start covers the empty part to
  // the left of the first value when the offset is negative; lines outside the width are skipped.
  for (int k = -(w / gridSize_); k < firstLength * space_ / gridSize_; ++k) {
    const int x = gridSize_ * k - scrollOffset_;
    if (x >= 0 && x < w) painter.drawLine(x, 0, x, h - 1);
  }
  paintScale(painter, w, h);
  // Highlighted series go on top.
  if (dataMax_ != 0) {
    for (int i = 0; i < int(series_.size()); ++i)
      if (!IsHidden(i) && !IsHighlighted(i)) paintSeries(painter, i, indicators_[size_t(i)].colour, w, h);
    for (int i = 0; i < int(series_.size()); ++i)
      if (!IsHidden(i) && IsHighlighted(i)) paintSeries(painter, i, kHighlight, w, h);
  }
  painter.restore();
}

void CHistoryGraphCtrl::paintScale(QPainter& painter, int width, int height) {
  const std::int64_t span = std::int64_t(dataMax_) - dataMin_;
  if (span <= 0) return;
  painter.setFont(legendFont());
  const QFontMetrics metrics(painter.font());
  painter.setPen(qcolour(scaleColour_));
  // Here the grid size counts value units, not pixels: a range of 0 to 100 with size 5 gives 21
  // lines, labelled 0 to 100.
  for (std::int64_t i = 0; i <= span / gridSize_; ++i) {
    const std::int64_t v = gridSize_ * i;
    const int y = row(v, span, height, 0);
    painter.drawLine(0, y, width - 1, y);
    // The baseline lies one descent above the line, so the label stands on it.
    painter.drawText(0, y - metrics.height() + metrics.ascent(), QString::number(v));
  }
}

void CHistoryGraphCtrl::paintSeries(QPainter& painter, int index, COLORREF colour, int width, int height) {
  painter.setPen(qcolour(colour));
  const std::vector<int>& values = series_[size_t(index)];
  // Each segment joins two neighbouring values, so a single value draws nothing. Segments left of
  // the graph are skipped, and the loop ends at the first one beyond the right edge.
  for (size_t t = 0; t + 1 < values.size(); ++t) {
    const int x1 = space_ * int(t) - scrollOffset_, x2 = x1 + space_;
    if (x2 < 0) continue;
    if (x1 >= width) break;
    painter.drawLine(x1, row(values[t], dataMax_, height, 1), x2, row(values[t + 1], dataMax_, height, 1));
  }
}

void CHistoryGraphCtrl::paintLegend(QPainter& painter) {
  if (legendArea_.isEmpty()) return;
  painter.save();
  painter.setClipRect(legendArea_);
  QPalette palette;
  palette.setColor(QPalette::Button, qcolour(GetSysColor(COLOR_BTNFACE)));
  palette.setColor(QPalette::Light, qcolour(GetSysColor(COLOR_BTNHIGHLIGHT)));
  palette.setColor(QPalette::Midlight, qcolour(GetSysColor(COLOR_3DLIGHT)));
  palette.setColor(QPalette::Dark, qcolour(GetSysColor(COLOR_BTNSHADOW)));
  palette.setColor(QPalette::Shadow, qcolour(GetSysColor(COLOR_3DDKSHADOW)));
  const QBrush face = palette.button();
  qDrawWinPanel(&painter, legendArea_, palette, false, &face);
  painter.setFont(legendFont());
  const QFontMetrics metrics(painter.font());
  const int textHeight = metrics.height(), count = std::min(int(indicators_.size()), kMaxIndicators);
  const int listHeight = count * (textHeight + 2) - 2;
  const int firstY = leftLegend_ ? std::max((legendArea_.height() - listHeight) / 2, 5) : 5;
  int x = 5, y = firstY, widest = 0;
  for (int i = 0; i < count; ++i) {
    const HISTORYGRAPHINFO& info = indicators_[size_t(i)];
    // A hidden entry gets the panel's own colour, so its box looks empty but can still be clicked.
    const COLORREF colour = IsHidden(i) ? GetSysColor(COLOR_BTNFACE) : IsHighlighted(i) ? kHighlight : info.colour;
    const QRect box(legendArea_.topLeft() + QPoint(x, y), QSize(textHeight, textHeight));
    painter.setPen(Qt::black);
    painter.fillRect(box, qcolour(colour));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect text(box.topRight() + QPoint(4, 0), QSize(metrics.horizontalAdvance(info.name), textHeight));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, info.name);
    entries_[size_t(i)] = box.united(text);
    widest = std::max(widest, text.right() + 1 - legendArea_.left());
    y += textHeight + 2;
    // Starts a new column when the next entry would come within 5 pixels of the bottom. With a
    // text height of 13 and a legend 40 high, entries sit at y 5 and 20; the next, at 35, would
    // end at 48 and moves to the right of the widest entry so far.
    if (y + textHeight > legendArea_.height() - 5) {
      x = widest + 3;
      y = firstY;
    }
  }
  painter.restore();
}

}  // namespace veyra::widgets
