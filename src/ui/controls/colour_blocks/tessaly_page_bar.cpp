// The page bar: the page arithmetic on the first column shown, the strip with its marker and
// arrow buttons, the scroll bar in its place, and the page field.
#include "tessaly_page_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "framework/handler_catch.h"
#include "platform/sys_colors.h"
#include "tessaly_ctrl.h"
#include "tessaly_layout.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::colour_blocks {

namespace {

// The 6 × 9 arrow, pointing left or right, with its top-left at (x, y).
void drawArrow(QPainter& p, int x, int y, bool left) {
  QPolygon tri;
  if (left)
    tri << QPoint(x + 5, y) << QPoint(x + 5, y + 8) << QPoint(x + 1, y + 4);
  else
    tri << QPoint(x, y) << QPoint(x, y + 8) << QPoint(x + 4, y + 4);
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  p.drawPolygon(tri);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

// The control and the grid are kept as plain pointers, so both must outlive the bar. The child
// widgets belong to the bar through Qt's parent ownership.
CBPageBarWnd::CBPageBarWnd(CTessalyCtrl* control, TessalyGrid* grid)
    : QWidget(control), control_(control), grid_(grid) {
  setObjectName(QStringLiteral("102"));
  // Qt no longer clears the background, so paintAll has to fill the whole image itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setObjectName(QStringLiteral("103"));
  scrollBar_->setVisible(false);
  scrollBar_->setRange(0, 0);
  QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
    // updateScrollBar also sets off this signal. Without the test, the bar's own updates would
    // come back as user scrolling and overwrite first_.
    if (updating_) return;
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      first_ = clampToEnd(std::max(0, v), total(), perPage());
      showPageOf();
      tellBrowser();
    });
  });
  edit_ = new widgets::CVeyraEdit(this);
  edit_->setObjectName(QStringLiteral("104"));
  edit_->SetEditMode(EditMode_Numeric);
  edit_->setAlignment(Qt::AlignCenter);
  // Typed into after a click only, so that a shown view has no caret blinking in it.
  edit_->setFocusPolicy(Qt::ClickFocus);
  edit_->SetMinRange(0);
  edit_->SetMaxRange(0);
  edit_->SetValue(0);
  edit_->setReadOnly(true);
  edit_->setEnterHandler(
      [this](const QString&) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { goToEditPage(); }); });
}

// At least 1, since the page arithmetic divides by it.
int CBPageBarWnd::perPage() const { return std::max<int>(1, grid_->columns); }
int CBPageBarWnd::total() const { return grid_->totalColumns; }
long CBPageBarWnd::count() const { return long(grid_->list.size()); }

void CBPageBarWnd::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = width(), h = height();
  scrollBar_->setGeometry(0, 0, std::max(0, w - kEditWidth), h);
  edit_->setGeometry(w - kEditWidth, 0, kEditWidth, h);
  // The page field decides, not the old first column: page 2 of 5 columns starts at 5, so a view
  // scrolled to column 7 returns to 5. A field of 0 would give -5 and is held at 0.
  first_ = std::max(0, perPage() * (edit_->GetValue() - 1));
  updateScrollBar();
  updateMarker();
  tellBrowser();
}

void CBPageBarWnd::setPageRange() {
  const int pages = pageCount(total(), perPage());
  if (count() > 0) {
    edit_->SetMinRange(1);
    // The total can still be 0 while the list has entries, because the browser writes it; the
    // maximum must not fall below the minimum of 1.
    edit_->SetMaxRange(std::max(1, pages));
    edit_->setReadOnly(pages < 2);
  } else {
    edit_->SetMinRange(0);
    edit_->SetMaxRange(0);
    edit_->setReadOnly(true);
  }
}

void CBPageBarWnd::showPageOf() {
  if (count() > 0) edit_->SetValue(pageOf(first_, perPage()));
}

void CBPageBarWnd::updateScrollBar() {
  updating_ = true;
  // The largest value is the first column of a full last view: 6 for 11 columns at 5 a page.
  // setRange can itself change the value and signal, so updating_ is set before it.
  scrollBar_->setRange(0, std::max(0, total() - perPage()));
  scrollBar_->setPageStep(perPage());
  scrollBar_->setSingleStep(perPage());
  // first_ may lie past that maximum, as page 3 does with 10 against 6. The thumb then stops at
  // its end while first_ keeps its value.
  scrollBar_->setValue(first_);
  updating_ = false;
}

// Works from first_ as it stands, so callers settle first_ beforehand.
void CBPageBarWnd::updateMarker() { marker_ = markerPos(grid_->rows, first_, count(), width()); }

void CBPageBarWnd::tellBrowser() { control_->firstColumnChanged(first_); }

// Refreshes the field, marker and strip only. The first column, the scroll bar and the browser are
// brought up to date in totalColumnsChanged.
void CBPageBarWnd::coloursChanged() {
  if (count() > 0) {
    setPageRange();
    edit_->setReadOnly(pageCount(total(), perPage()) == 1);
    showPageOf();
  } else {
    edit_->SetMinRange(0);
    edit_->SetMaxRange(0);
    edit_->SetValue(0);
    edit_->setReadOnly(true);
  }
  updateMarker();
  update();
}

void CBPageBarWnd::totalColumnsChanged() {
  const int T = total(), page = perPage();
  // With the last entry selected the view moves to the end, so that entry is in sight. The next
  // line catches a first column that a shrunken list has left behind. Both must precede the scroll
  // bar, field and marker, which are derived from first_.
  if (count() > 0 && grid_->list.back().selected) first_ = std::max(0, T - page);
  if (first_ >= T) first_ = std::max(0, T - page);
  updateScrollBar();
  // The range comes before showPageOf, or the new page number would be held to the old limits.
  setPageRange();
  if (count() == 0) edit_->SetValue(0);
  updateMarker();
  showPageOf();
  update();
  tellBrowser();
}

void CBPageBarWnd::rowsChanged() {
  grid_->blockHeight = std::max(1, height() / std::max<int>(1, grid_->rows));
  goToEditPage();
}

// The page number is kept, not the first column: page 3 starts at column 10 with 5 columns and at
// 8 with 4.
void CBPageBarWnd::columnsChanged() {
  grid_->blockWidth = std::max(1, width() / perPage());
  updateScrollBar();
  goToEditPage();
}

// The shared path for a typed page, goToPage and changed rows or columns: the field's value is the
// input and first_ follows from it. While no columns are counted it does nothing.
void CBPageBarWnd::goToEditPage() {
  if (total() == 0) return;
  const int pages = pageCount(total(), perPage());
  edit_->SetMaxRange(std::max(1, pages));
  edit_->setReadOnly(pages < 2);
  edit_->SetValue(edit_->GetValue());  // kept inside its range
  first_ = std::max(0, (edit_->GetValue() - 1) * perPage());
  updateScrollBar();
  updateMarker();
  tellBrowser();
  update();
}

void CBPageBarWnd::showColorSlider(bool on) {
  slider_ = on;
  scrollBar_->setVisible(!on);
  if (on) updateMarker();
  update();
}

void CBPageBarWnd::goToPage(long n) {
  edit_->SetValue(int(std::clamp<long>(n, INT_MIN, INT_MAX)));
  goToEditPage();
}

void CBPageBarWnd::scrollToBlock(long b) {
  // Integer division finds the block's column: block 19 in 6 rows is in column 3. That column
  // becomes the first one shown, even in mid-page, unless the view would run past the end.
  first_ = int(b / std::max<int>(1, grid_->rows));
  if (first_ > total() - perPage()) first_ = std::max(0, total() - perPage());
  showPageOf();
  updateScrollBar();
  updateMarker();
  tellBrowser();
  update();
}

// ---- painting

void CBPageBarWnd::paintEvent(QPaintEvent*) {
  if (!slider_) return;
  // Drawn off screen and copied in one go, so no half-painted bar appears.
  QImage image(size(), QImage::Format_RGB32);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { paintAll(image); });
  QPainter(this).drawImage(0, 0, image);
}

// Later parts cover earlier ones: the marker lies over the strip, and the arrow buttons are filled
// last so that they hide the marker's slopes at either end.
void CBPageBarWnd::paintAll(QImage& image) {
  const int w = width(), h = height();
  image.fill(qcolor(GetSysColor(COLOR_BTNFACE)));
  QPainter p(&image);
  const std::vector<std::uint32_t> strip = stripColours(grid_->list, w);
  for (std::size_t i = 0; i < strip.size(); ++i) {
    const std::uint32_t c = strip[i];
    // The low byte is red, as in a COLORREF.
    p.setPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    p.drawLine(int(i) + kArrowWidth, 0, int(i) + kArrowWidth, 19);
  }
  const int m = marker_;
  p.setPen(qcolor(GetSysColor(COLOR_BTNFACE)));
  // Fills the marker as a triangle row by row, from a base 20 pixels across at y 18 to its tip at
  // y 8. The two white lines below trace its slopes.
  for (int j = 0; j <= 10; ++j) p.drawLine(m - (10 - j), 18 - j, m + (10 - j), 18 - j);
  p.setPen(Qt::white);
  gdiLine(p, m - 10, 18, m, 8);
  gdiLine(p, m, 8, m + 10, 18);
  drawEdge(p, Rect{0, 0, w, h}, EDGE_SUNKEN);
  fillRect(p, Rect{0, 0, kArrowWidth, kArrowWidth}, GetSysColor(COLOR_BTNFACE));
  // A pressed arrow moves one pixel right and down, in step with the sunken edge.
  drawArrow(p, leftPressed_ ? 8 : 7, leftPressed_ ? h / 2 - 3 : h / 2 - 4, true);
  drawEdge(p, Rect{0, 0, kArrowWidth, kArrowWidth}, leftPressed_ ? EDGE_SUNKEN : EDGE_RAISED);
  // The 20 pixels left of the page field: 220 to 240 in a bar 290 wide.
  const Rect right{w - 70, 0, w - kEditWidth, kArrowWidth};
  fillRect(p, right, GetSysColor(COLOR_BTNFACE));
  drawArrow(p, rightPressed_ ? w - 62 : w - 63, rightPressed_ ? h / 2 - 3 : h / 2 - 4, false);
  drawEdge(p, right, rightPressed_ ? EDGE_SUNKEN : EDGE_RAISED);
}

// ---- mouse

bool CBPageBarWnd::inLeftButton(QPoint pt) const {
  return pt.x() >= 0 && pt.x() <= kArrowWidth && pt.y() >= 0 && pt.y() <= kArrowWidth;
}

bool CBPageBarWnd::inRightButton(QPoint pt) const {
  return pt.x() >= width() - 70 && pt.x() <= width() - kEditWidth && pt.y() >= 0 && pt.y() <= kArrowWidth;
}

// A page or a column forwards or back; the right arrow and strip clicks stop at the last
// page's start.
void CBPageBarWnd::step(int by, bool toLastPageStart) {
  const int T = total(), page = perPage();
  // A page step is pointless when everything fits in one page; a single-column step still goes
  // through the clamping below.
  if (std::abs(by) == page && T < page) return;
  first_ = std::max(0, first_ + by);
  // With 11 columns at 5 a page, a step from 5 to 10 overruns the end. It settles at 10, the last
  // page's start, or at 6, the last full view, depending on toLastPageStart.
  if (T < page + first_) first_ = toLastPageStart ? lastPageStart(T, page) : std::max(0, T - page);
  showPageOf();
  updateScrollBar();
  updateMarker();
  tellBrowser();
  update();
}

void CBPageBarWnd::followMarker(int x) {
  const int w = width();
  // Positions left of the strip count as its first pixel, so dragging past that end gives column
  // 0. A negative result then means only that there is no strip or no row.
  const int column = columnUnder(std::max(x, kArrowWidth), count(), w, grid_->rows);
  if (column < 0) return;
  // The marker takes the pointer's position instead of going through updateMarker, so it glides
  // during a drag and does not jump from column to column.
  marker_ = std::clamp(x, kArrowWidth, std::max(kArrowWidth, w - 70));
  first_ = column;
  if (first_ > total() - perPage()) first_ = std::max(0, total() - perPage());
  showPageOf();
  updateScrollBar();
  update();
  tellBrowser();
}

void CBPageBarWnd::mousePressEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QPoint pt = e->position().toPoint();
    const bool buttons = inLeftButton(pt) || inRightButton(pt);
    // A left or right press within 3 pixels of the marker does not scroll, so the marker can be
    // taken hold of and dragged by mouseMoveEvent.
    const bool nearMarker = pt.x() >= marker_ - 3 && pt.x() <= marker_ + 3;
    const bool strip = width() > kStripMargin;
    switch (e->button()) {
      case Qt::LeftButton:
        if (inLeftButton(pt)) {
          // Set before the step, whose repaint then shows the button sunken.
          leftPressed_ = true;
          step(-perPage(), false);
        } else if (inRightButton(pt)) {
          rightPressed_ = true;
          step(perPage(), true);
        } else if (!nearMarker && strip) {
          step(pt.x() > marker_ ? perPage() : -perPage(), true);
        }
        break;
      case Qt::MiddleButton:
        if (buttons)
          update();
        else
          followMarker(pt.x());
        break;
      case Qt::RightButton:
        if (buttons)
          update();
        else if (!nearMarker && strip)
          step(pt.x() > marker_ ? 1 : -1, false);
        break;
      default: break;
    }
  });
}

void CBPageBarWnd::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // A press that began on an arrow button must not turn into a marker drag, so moves are ignored
    // until the release clears both flags.
    if (!(e->buttons() & (Qt::LeftButton | Qt::MiddleButton)) || leftPressed_ || rightPressed_) return;
    followMarker(e->position().toPoint().x());
  });
}

void CBPageBarWnd::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::MiddleButton) return;
  // Both are cleared wherever the pointer is, so a button does not stay sunken when the release
  // lands outside it.
  leftPressed_ = rightPressed_ = false;
  update();
}

void CBPageBarWnd::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) return control_->helpWanted();
  QWidget::keyPressEvent(e);
}

}  // namespace veyra::controls::colour_blocks
