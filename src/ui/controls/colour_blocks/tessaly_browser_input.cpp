// The colour block browser's interaction: selection by mouse and keys, double and right
// clicks, the Delete key and help, the tool tip of the block under the mouse, the drag of a
// block as a colour-book item and the drops of colour-book items, colour-set entries and
// single colours.
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "framework/handler_catch.h"
#include "framework/interfaces/single_color.h"
#include "tessaly_browser.h"
#include "tessaly_ctrl.h"

namespace veyra::controls::colour_blocks {

namespace {

constexpr const char* kClipboardBook = "Clipboard";

}  // namespace

bool CBBrowserWnd::inList(long i) const { return i >= 0 && std::size_t(i) < grid_->list.size(); }

long CBBrowserWnd::blockAt(QPoint pt) const {
  return hitBlock(pt.x(), pt.y(), scroll_, {grid_->blockWidth, grid_->blockHeight}, grid_->rows);
}

// ---- selection primitives

void CBBrowserWnd::select(long i) {
  if (!inList(i)) return;
  for (ColorEntry& e : grid_->list) e.current = 0;
  grid_->list[std::size_t(i)].selected = 1;
  grid_->list[std::size_t(i)].current = 1;
}

// The block stays current although it is no longer selected, so a Shift click after a Ctrl click
// still ranges from it.
void CBBrowserWnd::deselect(long i) {
  if (!inList(i)) return;
  for (ColorEntry& e : grid_->list) e.current = 0;
  grid_->list[std::size_t(i)].selected = 0;
  grid_->list[std::size_t(i)].current = 1;
}

// Leaves the current flags alone: the Shift branch of clickSelect reads its anchor from them after
// this call's earlier uses.
void CBBrowserWnd::clearSelection() {
  for (ColorEntry& e : grid_->list) e.selected = 0;
  multiple_ = false;
  update();
}

void CBBrowserWnd::selectAll() {
  for (ColorEntry& e : grid_->list) e.selected = 1;
  if (!grid_->list.empty()) multiple_ = true;
  update();
}

std::pair<int, int> CBBrowserWnd::firstSelected() const {
  // multiple_ decides even when a single block is selected, as after one Ctrl click, so the answer
  // is then (-1, -1). Otherwise index 9 in 4 rows gives column 2, row 1.
  if (multiple_) return {-1, -1};
  for (std::size_t i = 0; i < grid_->list.size(); ++i)
    if (grid_->list[i].selected) return {int(i / std::size_t(grid_->rows)), int(i % std::size_t(grid_->rows))};
  return {-1, -1};
}

// Block i must be in the list, as the Ctrl branch indexes it unchecked. Shift selects a range,
// Ctrl toggles one block, and a plain click selects one block alone.
void CBBrowserWnd::clickSelect(long i, Qt::KeyboardModifiers mods) {
  if (mods & Qt::ShiftModifier) {
    long anchor = -1;
    for (std::size_t k = 0; k < grid_->list.size(); ++k)
      if (grid_->list[k].current) {
        anchor = long(k);
        break;
      }
    if (anchor < 0) {
      select(i);
    } else {
      clearSelection();
      const long step = anchor >= i ? 1 : -1;
      // Runs from the clicked block towards the anchor, so that the last select() leaves the
      // anchor current and the next Shift click ranges from the same place. Anchor 2 and a click
      // on 5 select 5, 4, 3, 2; a click on the anchor itself ends after one step.
      for (long k = i;; k += step) {
        select(k);
        if (k == anchor) break;
      }
    }
    multiple_ = true;
  } else if (mods & Qt::ControlModifier) {
    if (grid_->list[std::size_t(i)].selected)
      deselect(i);
    else
      select(i);
    multiple_ = true;
  } else {
    clearSelection();
    select(i);
    multiple_ = false;
  }
}

// ---- mouse and keys

void CBBrowserWnd::mousePressEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (grid_->list.empty()) return;
    setFocus(Qt::MouseFocusReason);
    const long i = blockAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
      if (inList(i)) control_->blockRightPressed(i);
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    leftDown_ = true;
    pressPos_ = e->position().toPoint();
    if (!inList(i)) return;
    clickSelect(i, e->modifiers());
    control_->blockPressed();
    update();
  });
}

void CBBrowserWnd::mouseDoubleClickEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (grid_->list.empty() || e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const long i = blockAt(e->position().toPoint());
    if (inList(i)) control_->blockDoubleClicked(i);
  });
}

void CBBrowserWnd::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (grid_->list.empty()) return;
    const QPoint pt = e->position().toPoint();
    if (!(e->buttons() & Qt::LeftButton)) {
      // Clears a press whose release went elsewhere, so that a later move cannot start a drag from
      // it.
      leftDown_ = false;
      if (grid_->blockWidth <= 0 || grid_->blockHeight <= 0) return control_->clearToolTip();
      // scroll_ turns window pixels into list pixels: x = 30 with scroll 100 and width 50 is
      // column 2.
      control_->toolTipAt(pt.y() / grid_->blockHeight, (pt.x() + scroll_) / grid_->blockWidth,
                          e->globalPosition().toPoint());
      return;
    }
    // Qt's start distance keeps a click from becoming a drag.
    if (leftDown_ && (pt - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
      // Cleared before the drag because QDrag::exec() runs its own event loop and one press must
      // start one drag.
      leftDown_ = false;
      startDrag();
    }
  });
}

void CBBrowserWnd::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftDown_ = false;
}

void CBBrowserWnd::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  control_->clearToolTip();
}

void CBBrowserWnd::keyPressEvent(QKeyEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->key() == Qt::Key_Delete) {
      // firstSelected gives column then row, deleteKey takes row then column; with none or several
      // selected both are -1.
      const auto [column, row] = firstSelected();
      control_->deleteKey(row, column);
    } else if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
      selectAll();
    } else if (e->key() == Qt::Key_F1) {
      control_->helpWanted();
    } else {
      QWidget::keyPressEvent(e);
    }
  });
}

// ---- the drag

drag::ColorBookItemRecord CBBrowserWnd::dragRecord(long i) const {
  const ColorEntry& b = grid_->list.at(std::size_t(i));
  drag::ColorBookItemRecord r;
  ColorEntry& e = r.entry;
  e.x = b.x, e.y = b.y, e.z = b.z;
  e.displayColour = b.displayColour;
  e.selected = b.selected, e.current = b.current;
  e.entryValue = b.entryValue, e.properties = b.properties;
  e.inMonitorGamut = b.inMonitorGamut, e.inPrinterGamut = b.inPrinterGamut;
  e.monitorGamutChecked = b.monitorGamutChecked, e.printerGamutChecked = b.printerGamutChecked;
  QString book = drag::readText(b.bookName), name = drag::readText(b.colourName);
  QString before, after;
  // A name with one colon carries its own book: "Book:Red" becomes book "Book" and name "Red",
  // whatever the entry's book was. A clipboard entry whose name has more colons is sent without
  // name and book.
  if (splitAtOneColon(name, before, after)) {
    book = before;
    name = after;
  } else if (name.count(u':') > 1 && book == QLatin1String(kClipboardBook)) {
    book.clear();
    name.clear();
  }
  drag::writeText(e.bookName, book);
  drag::writeText(e.colourName, name);
  r.source = observerId();
  return r;
}

void CBBrowserWnd::startDrag() {
  const auto [column, row] = firstSelected();
  // Also leaves a multiple selection undragged, since firstSelected reports it as (-1, -1).
  if (column < 0) return;
  const long i = long(column) * grid_->rows + row;
  auto* data = new QMimeData;
  drag::writeDragRecord(data, drag::kColorBookItem, dragRecord(i));
  control_->dragStarted(i);
  auto* d = new QDrag(this);
  d->setMimeData(data);
  // Returns when the drag has ended, so dragEnded follows the drop. The resulting action is
  // ignored: a move does not remove the block here.
  d->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  control_->dragEnded();
}

// ---- drops

void CBBrowserWnd::setDropFeature(bool on) {
  if (on == dropRegistered_) return;
  dropRegistered_ = on;
  setAcceptDrops(on);
}

bool CBBrowserWnd::enterDrag(const QMimeData* data, const QObject* source) {
  using namespace drag;
  accepted_ = false;
  if (!dropRegistered_) return false;
  // A block dragged over its own browser is refused; the two other kinds are taken from any
  // source, even this window.
  if (readDragRecord<ColorBookItemRecord>(data, source, kColorBookItem)) accepted_ = source != this;
  if (readDragRecord<ColorEntryRecord>(data, source, kColorSetItem) ||
      readDragRecord<SingleColorRecord>(data, source, kSingleColor))
    accepted_ = true;
  return accepted_;
}

// Tests each format for itself, with the same conditions as enterDrag, and hands what it reads to
// the control as a ColorEntry.
void CBBrowserWnd::dropFrom(const QMimeData* data, const QObject* source) {
  using namespace drag;
  if (!dropRegistered_) return;
  if (const auto r = readDragRecord<ColorBookItemRecord>(data, source, kColorBookItem); r && source != this)
    control_->dropped(r->entry);
  if (auto r = readDragRecord<ColorEntryRecord>(data, source, kColorSetItem)) {
    // A name without a book, or the reverse, is emptied as a pair, as in prepareRecord.
    if (readText(r->colourName).isEmpty() || readText(r->bookName).isEmpty()) {
      writeText(r->colourName, QString());
      writeText(r->bookName, QString());
    }
    control_->dropped(*r);
  }
  if (const auto r = readDragRecord<SingleColorRecord>(data, source, kSingleColor)) {
    ComPtr<ICustomSingleColor> field;
    // The values are fetched from the object that the record's source refers to; if it cannot be
    // reached or fails to answer, nothing is dropped.
    if (FAILED(dragObject(source, r->source, field)) || !field) return;
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    if (FAILED(field->GetColorXYZWithName(&x, &y, &z, &names))) return;
    ColorEntry e;
    e.x = float(x), e.y = float(y), e.z = float(z);
    e.properties = int(names.lngProperties);
    if (!names.bstrColorName.isEmpty() && !names.bstrColorSetName.isEmpty()) {
      writeText(e.colourName, names.bstrColorName);
      writeText(e.bookName, names.bstrColorSetName);
    }
    control_->dropped(e);
  }
}

void CBBrowserWnd::dragEnterEvent(QDragEnterEvent* e) {
  bool take = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { take = enterDrag(e->mimeData(), e->source()); });
  if (take)
    e->acceptProposedAction();
  else
    e->ignore();
}

void CBBrowserWnd::dragMoveEvent(QDragMoveEvent* e) {
  if (!accepted_) return e->ignore();
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void CBBrowserWnd::dragLeaveEvent(QDragLeaveEvent* e) { e->accept(); }

void CBBrowserWnd::dropEvent(QDropEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { dropFrom(e->mimeData(), e->source()); });
  // Reports a copy even if the source offered a move, so that the source has no reason to delete
  // its colour.
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

}  // namespace veyra::controls::colour_blocks
