// The single colour row.
#include "single_color_item.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "edit_row.h"
#include "framework/drag_formats.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/out_param.h"
#include "item_colours.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::items {

namespace {

constexpr int kColorMarked = 1474;
const QString kSwatchWord = QStringLiteral("color");

}  // namespace

CSingleColorItem::CSingleColorItem(int height, QWidget* owner, unsigned char option) : CItem(height, option, owner) {}

CSingleColorItem::~CSingleColorItem() { ensureReleased(); }

// Hands out the pointer without counting a reference: AddRef and Release return a constant, so
// references do not keep the row alive.
HRESULT CSingleColorItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<ISingleColorItem>()) {
    *ppv = static_cast<ISingleColorItem*>(this);
    return S_OK;
  }
  return CItem::QueryInterface(riid, ppv);
}

void CSingleColorItem::onInitItem() {
  if (initialised_) return;
  initialised_ = true;
  setItemKind(drag::ItemKind_SingleColor);
}

HRESULT CSingleColorItem::MoveItem(int x, int y, int w, int h) {
  // The repaint is asked for whatever the base class returns, and its result is passed on
  // unchanged.
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  update();
  return hr;
}

// ---- ISingleColorItem

HRESULT CSingleColorItem::SetSelected(long selected, long notify) {
  VEYRA_COM_TRY
  selected_ = selected != 0;
  update();
  // Sent after selected_ is stored, so a list that calls GetSelected() while handling the message
  // reads the new state. It goes out even if the state did not change, and only when notify is
  // set.
  if (notify) sendToList(kColorMarked, itemId(), selected_ ? 1 : 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorItem::GetSelected(long* out) { return hand(*this, out, long(selected_)); }

// The two flags act in different places: frame decides whether paintEvent() outlines a selected
// row, selectable whether a left press selects it. SetSelected() works regardless of both. No
// repaint is asked for here, so a changed frame flag shows at the next one.
HRESULT CSingleColorItem::SetSelectionMode(long frame, long selectable) {
  frame_ = frame != 0;
  selectable_ = selectable != 0;
  return S_OK;
}

HRESULT CSingleColorItem::SetText(const QString& text) {
  text_ = text;
  update();
  return S_OK;
}

HRESULT CSingleColorItem::GetText(QString* out) { return hand(*this, out, text_); }

HRESULT CSingleColorItem::SetColorXYZ(double x, double y, double z) {
  xyz_ = {x, y, z};
  update();
  return S_OK;
}

HRESULT CSingleColorItem::GetColorXYZ(double* x, double* y, double* z) {
  VEYRA_COM_TRY
  put(x, xyz_[0]);
  put(y, xyz_[1]);
  put(z, xyz_[2]);
  // A measurement stores its colour without asking for a repaint, so reading the colour also
  // brings the swatch up to date.
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- the measurement, the drag

void CSingleColorItem::onInformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  if (event != ObserverEvent_LumetraNewColor) return;
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  // Without a spectrophotometer the row keeps the colour it has.
  if (!spectro) return;
  // Read into a local array first, so xyz_ is replaced only once the call has passed its check.
  float xyz[3] = {};
  VEYRA_CHECK(spectro->GetXYZColor(xyz), spectro.Get());
  // Shown at the next repaint.
  xyz_ = {xyz[0], xyz[1], xyz[2]};
}

void CSingleColorItem::onSetDataObject(QMimeData* data) {
  drag::SingleColorItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  drag::writeDragRecord(data, drag::kSingleColorItem, r);
}

// ---- painting

COLORREF CSingleColorItem::swatchColour() const {
  const float xyz[3] = {float(xyz_[0]), float(xyz_[1]), float(xyz_[2])};
  return colourRefOfXYZ(xyz);
}

QRect CSingleColorItem::swatchRect() const {
  const QFontMetrics m(firstFont(this));
  const int w = m.horizontalAdvance(kSwatchWord);
  // The word is centred on a quarter of the width: in a row 200 wide, a word 30 wide starts at 50
  // - 15 = 35. paintEvent() centres the row's text on 70 percent in the same way.
  const int x = int(width() * 0.25) - w / 2, y = height() / 2 - m.height() / 2;
  return {x, y, w, m.height()};
}

void CSingleColorItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The row is drawn into an image and copied to the widget in one step, which avoids flicker.
    // The inner block ends the image's painter before the image is drawn.
    QImage image(size(), QImage::Format_RGB32);
    {
      QPainter p(&image);
      paintItemBackground(p);
      paintItemFrame(p);
      paintDropFocus(p);
      const QFont font = firstFont(this);
      p.setFont(font);
      const QFontMetrics m(font);
      const int y = height() / 2 - m.height() / 2;
      p.setPen(enabled() ? QColor(Qt::black) : controls::qcolor(GetSysColor(COLOR_GRAYTEXT)));
      const int tx = int(width() * 0.7) - m.horizontalAdvance(text_) / 2;
      p.drawText(QRect(tx, y, m.horizontalAdvance(text_) + 1, m.height()), Qt::AlignLeft | Qt::AlignTop, text_);
      // The swatch: the word "color" in the colour on the colour, a block of the word's size.
      const QColor swatch = controls::qcolor(swatchColour());
      const QRect s = swatchRect();
      p.fillRect(s, swatch);
      p.setPen(swatch);
      p.drawText(s, Qt::AlignLeft | Qt::AlignTop, kSwatchWord);
      controls::drawEdge(p, controls::Rect{2, 2, width() - 2, height() - 2},
                         option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
      // The outline needs both flags, so a row can be selected without showing it.
      if (selected_ && frame_) {
        p.setPen(controls::controlPen(enabled() ? 0u : GetSysColor(COLOR_GRAYTEXT), 2));
        p.drawPolygon(QPolygon(
            {QPoint(2, 2), QPoint(width() - 2, 2), QPoint(width() - 2, height() - 4), QPoint(2, height() - 4)}));
      }
    }
    QPainter(this).drawImage(0, 0, image);
  });
}

// ---- mouse

void CSingleColorItem::mousePressEvent(QMouseEvent* e) {
  if (!enabled() || locked() || killed()) return;
  // A left press on a row that is not selectable enters neither branch, so the base class does not
  // see it. A press only ever selects; clearing the selection is left to SetSelected().
  if (e->button() == Qt::LeftButton && selectable_) {
    selected_ = true;
    update();
    sendToNotify(single_colour_msg::LeftPress, 1, 0);
    CItem::mousePressEvent(e);
  } else if (e->button() == Qt::RightButton) {
    sendToNotify(single_colour_msg::RightPress, itemId(), 0);
  }
}

void CSingleColorItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!enabled() || locked() || killed()) return;
  CItem::mouseDoubleClickEvent(e);
  sendToNotify(single_colour_msg::DoubleClick, itemId(), 0);
}

void CSingleColorItem::mouseReleaseEvent(QMouseEvent* e) {
  // Releases and moves depend on the enabled state alone, unlike presses, which a locked or killed
  // row also ignores.
  if (enabled()) CItem::mouseReleaseEvent(e);
}

void CSingleColorItem::mouseMoveEvent(QMouseEvent* e) {
  if (enabled()) CItem::mouseMoveEvent(e);
}

}  // namespace veyra::items
