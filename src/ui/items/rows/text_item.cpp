/*
 * Paints a one-line text row and turns mouse input into messages to its notify window. The setters
 * store what paintEvent and onSetDataObject later read, so the drawn text and the dragged text are
 * independent. The selected state can come from the list through SetSelected or from a left press,
 * and the press alone reports it. Tooltips are accepted only between onInitItem and
 * onReleaseAllComPointer.
 */
#include "text_item.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "item_colours.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

CTextItem::CTextItem(int height, QWidget* notify, int callerValue, int package, IPattern* design, unsigned char option)
    : CItem(height, option, notify), callerValue_(callerValue), package_(package) {
  setPattern(design);
}

CTextItem::~CTextItem() { ensureReleased(); }

// Hands out the pointer without AddRef: both count methods return a constant, so references never
// decide the row's lifetime.
HRESULT CTextItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<ITextItem>()) return E_NOINTERFACE;
  *ppv = static_cast<ITextItem*>(this);
  return S_OK;
}

void CTextItem::onInitItem() {
  // A second call changes nothing, so a released row does not get its tooltip back this way.
  if (initialised_) return;
  tipWindow_ = true;
  initialised_ = true;
  setItemKind(drag::ItemKind_Text);
}

void CTextItem::onReleaseAllComPointer() {
  setToolTip(QString());
  tipWindow_ = false;
}

// Repaints but sends no message, unlike a left press.
HRESULT CTextItem::SetSelected(long selected) {
  selected_ = selected != 0;
  update();
  return S_OK;
}

HRESULT CTextItem::GetSelected(long* out) { return putOrPointer(out, selected_); }

HRESULT CTextItem::SetFrame(long frame) {
  frame_ = frame != 0;
  return S_OK;
}

HRESULT CTextItem::SetText(const QString& text) {
  text_ = text;
  update();
  return S_OK;
}

HRESULT CTextItem::GetText(QString* out) { return putOrPointer(out, text_); }

HRESULT CTextItem::GetPackageNr(int* out) { return putOrPointer(out, package_); }

HRESULT CTextItem::SetToolTip(const QString& tip) {
  if (tipWindow_) setToolTip(tip);
  return S_OK;
}

HRESULT CTextItem::SetDragText(const QString& text) {
  dragText_ = text;
  return S_OK;
}

HRESULT CTextItem::GetDragText(QString* out) {
  if (out) *out = dragText_;
  return S_OK;
}

void CTextItem::onSetDataObject(QMimeData* data) {
  drag::TextItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.ownerValue = callerValue_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  drag::writeText(r.text, dragText_);
  drag::writeDragRecord(data, drag::kTextItem, r);
}

void CTextItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
    const QColor text = enabled() ? QColor(Qt::black) : controls::qcolor(GetSysColor(COLOR_GRAYTEXT));
    p.setFont(firstFont(this));
    p.setPen(text);
    p.drawText(rect(), Qt::AlignCenter, text_);
    const int w = width(), h = height();
    controls::drawEdge(p, {2, 2, w - 2, h - 2}, option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
    // The frame needs both flags. In a 100 by 40 row its corners run from (2, 4) to (95, 35),
    // inside the edge drawn above.
    if (selected_ && frame_) {
      QPen pen(text, 2);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      const QPoint corners[4] = {{2, 4}, {w - 5, 4}, {w - 5, h - 5}, {2, h - 5}};
      p.drawPolygon(corners, 4);
    }
  });
}

void CTextItem::mousePressEvent(QMouseEvent* e) {
  if (!enabled() || killed()) return;
  if (e->button() == Qt::LeftButton && !locked()) {
    // The state is set before the message goes out, so a receiver that calls GetSelected already
    // reads true.
    selected_ = true;
    armPress(e->position().toPoint());
    update();
    sendToNotify(text_msg::LeftPress, 1, 0);
  } else if (e->button() == Qt::RightButton && !locked()) {
    sendToNotify(text_msg::RightPress, itemId(), package_);
  }
}

void CTextItem::mouseReleaseEvent(QMouseEvent* e) {
  if (!enabled()) return;
  // Locking does not stop this message, though it stops the press messages.
  if (e->button() == Qt::LeftButton) sendToNotify(text_msg::LeftRelease, itemId(), package_);
  CItem::mouseReleaseEvent(e);
}

void CTextItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!enabled() || locked() || e->button() != Qt::LeftButton) return;
  // The base class handles the double click first here; on a release the message goes first.
  CItem::mouseDoubleClickEvent(e);
  sendToNotify(text_msg::DoubleClick, 0, 0);
}

void CTextItem::mouseMoveEvent(QMouseEvent* e) {
  if (!enabled()) return;
  CItem::mouseMoveEvent(e);
  trackHover();
}

}  // namespace veyra::items
