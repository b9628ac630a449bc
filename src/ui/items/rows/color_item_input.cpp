// The colour row on screen: its painting, the mouse, its drag record and its drops.
#include <QCheckBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "color_item.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

// ---- layout and painting

void CColorItem::layOut() {
  // In a row of 200 by 40 the swatch covers x 2 to 197 and y 2 to 37. With a control, middle is
  // 20, the control takes x 5 to 21 and y 14 to 25, and the swatch then starts at x 24. QRect's
  // right and bottom are the last pixels inside, hence the odd looking offsets.
  swatch_ = rect().adjusted(2, 2, -2, -2);
  if (hasCheck_ && check_) {
    const int middle = swatch_.top() + swatch_.height() / 2;
    checkRect_ = QRect(QPoint(swatch_.left() + 3, middle - 6), QPoint(swatch_.left() + 19, middle + 5));
    check_->setGeometry(checkRect_);
    swatch_.setLeft(checkRect_.right() + 3);
  } else {
    // A null rectangle contains no point, so mousePressEvent finds no check area in a row without
    // a control.
    checkRect_ = QRect();
  }
  laidOut_ = true;
}

HRESULT CColorItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // Only marks the layout as stale; the next paint, mouse move or press computes it from the new
  // size.
  laidOut_ = false;
  update();
  return hr;
}

void CColorItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!laidOut_) layOut();
    QPainter p(this);
    paintItemBackground(p);
    // Also hides a control that SetHasCheckControl has switched off, as it is never deleted there.
    if (check_) check_->setVisible(hasCheck_ && checkVisible_);
    const QColor face = controls::qcolor(GetSysColor(COLOR_BTNFACE));
    if (!colourShown_) {
      p.fillRect(swatch_, face);
    } else if (multi_) {
      const int n = int(shades_.size()), w = swatch_.width();
      for (int i = 0; i < n; ++i) {
        // Each edge is rounded from the full width, and a band's right edge equals the next one's
        // left, so there are neither gaps nor overlaps. Three shades on 100 pixels give 0 to 33,
        // 33 to 67 and 67 to 100.
        const int left = swatch_.left() + int(std::lround(double(i) * w / n));
        const int right = swatch_.left() + int(std::lround(double(i + 1) * w / n));
        p.fillRect(QRect(left, swatch_.top(), right - left, swatch_.height()), qcolorOf(shades_[std::size_t(i)]));
      }
    } else {
      p.fillRect(swatch_, qcolorOf(single_));
    }
    // A screen without colours: a plain swatch with a black name.
    const QColor text = !colourShown_ ? QColor(Qt::black) : contrastColour(contrastSource());
    p.setFont(firstFont(this));
    p.setPen(enabled() ? text : controls::qcolor(GetSysColor(COLOR_GRAYTEXT)));
    p.drawText(swatch_, Qt::AlignHCenter | Qt::AlignTop, name_);
    if (showFocusFrame_ && focused_) {
      QPen pen(enabled() ? QColor(Qt::black) : controls::qcolor(GetSysColor(COLOR_GRAYTEXT)), 2);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // The pen is 2 wide and centred on the outline, so the frame is drawn one pixel in to stay
      // on the swatch.
      p.drawRect(swatch_.adjusted(1, 1, -1, -1));
    }
    if (pickerMark_) {
      p.setPen(text);
      p.setBrush(pickerActive_ ? QBrush(text) : QBrush(Qt::NoBrush));
      p.drawEllipse(QRect(swatch_.left() + 2, swatch_.top() + 2, 6, 6));
    }
    controls::drawEdge(p, {0, 0, width(), height()}, option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
    paintDropFocus(p);
  });
}

// ---- the mouse

int CColorItem::shadeAt(int x, bool rounded) const {
  // The 1 for a single colour is not an index into shades_; callers use the result as an index
  // only when multi_ is set.
  if (!multi_ || shades_.empty()) return 1;
  const int n = int(shades_.size());
  // Whole pixels per shade, so the remainder at the right falls past the last index and is
  // clamped. With 100 pixels and 3 shades a cell is 33, and offset 99 gives 3, which becomes 2.
  const int cell = swatch_.width() / n;
  if (cell <= 0) return 0;  // a swatch narrower than its shades
  const int at = rounded ? int((x - swatch_.left() + 0.5) / cell) : (x - swatch_.left()) / cell;
  return std::clamp(at, 0, n - 1);
}

void CColorItem::mouseMoveEvent(QMouseEvent* e) {
  if (!laidOut_) layOut();
  // Both values are stored before CItem sees the move, because onSetDataObject and draggedXYZ
  // describe the dragged shade from them.
  underIndex_ = shadeAt(int(e->position().x()), false);
  underCursor_ = multi_ ? shades_[std::size_t(underIndex_)] : single_;
  CItem::mouseMoveEvent(e);
}

void CColorItem::mousePressEvent(QMouseEvent* e) {
  if (!laidOut_) layOut();
  const QPoint at = e->position().toPoint();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() == Qt::RightButton) {
      const int i = shadeAt(at.x(), true);
      const unsigned int colour = multi_ ? shades_[std::size_t(i)] : single_;
      if (!locked()) sendToNotify(color_msg::RightPress, colour, screen_);
      // Leaves the lambda only; CItem::mousePressEvent still runs for the right button, as it does
      // for the others.
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    // The same rectangle that paintEvent uses for the mark; the two must change together.
    const QRect mark(swatch_.left() + 2, swatch_.top() + 2, 6, 6);
    // While the list has a colour focus, a click anywhere in the row works like one on the mark.
    if ((pickerMark_ && mark.contains(at)) || listHasColorFocus()) {
      togglePicker(false);
      update();
    }
    if (showFocusFrame_ && checkRect_.contains(at)) {
      const bool was = focused_;
      focused_ = true;
      update();
      // The message goes out only when the focus is newly gained; a repeated click in the check
      // area sends neither this nor LeftPress.
      if (!was) sendToNotify(color_msg::FocusChanged, itemId(), 1);
    } else {
      sendToNotify(color_msg::LeftPress, itemId(), screen_);
    }
  });
  CItem::mousePressEvent(e);
}

void CColorItem::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) sendToNotify(color_msg::LeftRelease, itemId(), screen_);
  CItem::mouseReleaseEvent(e);
}

void CColorItem::mouseDoubleClickEvent(QMouseEvent* e) {
  // Other buttons end here and do not reach CItem either.
  if (e->button() != Qt::LeftButton) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (pickerMark_) {
      togglePicker(true);
      update();
    }
    sendToNotify(color_msg::DoubleClick, itemId(), screen_);
  });
  CItem::mouseDoubleClickEvent(e);
}

// ---- the drag

void CColorItem::draggedXYZ(float* xyz) const {
  // Without a design the row's own colour is given, whichever shade is under the cursor.
  if (!pattern()) {
    xyz[0] = ownXYZ_[0], xyz[1] = ownXYZ_[1], xyz[2] = ownXYZ_[2];
    return;
  }
  // One colour is the screen's full colour.
  GetDragXYZFromShadeNr(pattern(), static_cast<unsigned short>(screen_), static_cast<unsigned short>(underIndex_),
                        !multi_, xyz);
}

void CColorItem::onSetDataObject(QMimeData* data) {
  drag::ScreenItemRecord r;
  r.kind = drag::ItemKind_Color;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.modelNumber = model_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  r.screenNumber = screen_;
  r.shadeNumber = static_cast<std::uint16_t>(underIndex_);
  // A single colour counts as one shade, even though single_ may come from a table of two levels.
  r.shadeCount = static_cast<std::uint16_t>(multi_ ? shades_.size() : 1);
  r.shadeColour = underCursor_;
  float xyz[3] = {};
  draggedXYZ(xyz);
  r.x = xyz[0], r.y = xyz[1], r.z = xyz[2];
  drag::writeDragRecord(data, drag::kColorItem, r);
}

// ---- drops

void CColorItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  using namespace drag;
  // A locked row refuses the drop before any record is read or forwarded.
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  // Copy or move: the row knows no exchange.
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  SetDropFocus(0, dropFocusAtTop());
  const bool designless = !pattern();
  // Only one of the two screen formats is read, kBgScreenItem first. The tests that follow are not
  // exclusive: data with several formats is forwarded once for each that can be read.
  const char* screenFormat = hasDragFormat(data, source, kBgScreenItem) ? kBgScreenItem : kScreenItem;
  if (const auto r = readDragRecord<ScreenItemRecord>(data, source, screenFormat)) {
    forwardDrop(&*r, effect);
    // Screens carry no colour name, so the row's old key is replaced by an empty one. With a
    // design the row's colour is left to whoever receives the forwarded drop.
    if (designless) takeOwnColour(r->x, r->y, r->z, {}, true);
  }
  if (const auto r = readDragRecord<PictureItemRecord>(data, source, kPictureItem)) forwardDrop(&*r, effect);
  // onSetDataObject writes a whole ScreenItemRecord under this format. Here only its leading part
  // is read, as a ScreenColorRecord, and the full size is passed along with it.
  if (const auto r = readLeadingRecord<ScreenColorRecord>(data, source, kColorItem, sizeof(ScreenItemRecord)))
    forwardDrop(&*r, effect);
  if (const auto r = readDragRecord<SingleColorRecord>(data, source, kSingleColor)) {
    forwardDrop(&*r, effect);
    if (designless) takeOwnColour(r->x, r->y, r->z, {}, true);
  }
  // A book item wraps the same entry record that a colour set item holds directly, so both
  // continue as one entry. The second format is tried only if the first gives nothing.
  std::optional<ColorEntryRecord> entry;
  if (const auto book = readDragRecord<ColorBookItemRecord>(data, source, kColorBookItem))
    entry = book->entry;
  else
    entry = readDragRecord<ColorEntryRecord>(data, source, kColorSetItem);
  if (entry) {
    forwardDrop(&*entry, effect);
    if (designless)
      takeOwnColour(entry->x, entry->y, entry->z,
                    {readText(entry->colourName), readText(entry->bookName), entry->properties}, true);
  }
}

}  // namespace veyra::items
