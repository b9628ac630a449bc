// The screen colour row's face, mouse, keys and drags.
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container_header.h"
#include "item_colours.h"
#include "item_parts.h"
#include "screen_colour_item.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

namespace {

// Bottom edge of the upper text line, in pixels from the row's top. The real baseline lies one
// descent higher: with a font 15 high and a descent of 3, the text box runs from y 1 to 16 and the
// glyphs stand on y 13.
constexpr int kTextBaseline = 16;

struct Structure {
  bool package = false;  // a background package holds a structure
  bool on = false, loaded = false;
};

// Asks the design's model header afresh at each call; nothing is cached, so painting, hit tests
// and the C key see the current state. A null design or a missing header gives all three flags
// false.
Structure structureOf(IPattern* design) {
  Structure s;
  if (!design) return s;
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  if (!header) return s;
  short package = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
  // Starts at -1 and counts from 1 up, so 0 or a negative number means no structure.
  s.package = package > 0;
  // The two status calls may fail without consequence: the flag then stays 0 and reads as off or
  // not loaded. It is cleared again before the second call so that the first answer cannot leak
  // into it.
  char flag = 0;
  if (SUCCEEDED(header->GetBkgStructureToggleStatus(&flag))) s.on = flag != 0;
  flag = 0;
  if (SUCCEEDED(header->GetBkgStructureLoadStatus(&flag))) s.loaded = flag != 0;
  return s;
}

}  // namespace

// ---- layout and painting

void CScreenColorItem::layOut() {
  // Rectangles built from two QPoints include both corners. For a row 200 by 40 with an edit
  // toggle: toggles at x 2 and 24, y 10; text from x 44; field from x 148 to 193, y 5 to 33;
  // structure picture from x 44 to 73, y 2 to 35.
  const int h = height(), w = width();
  const int top = h / 2 - 10;
  editRect_ = edit_ ? QRect(2, top, 20, 20) : QRect();
  mainRect_ = QRect(edit_ ? 24 : 2, top, 20, 20);
  fieldRect_ = QRect(QPoint(w - 52, 5), QPoint(w - 7, h - 7));
  pictureRect_ = QRect(QPoint(textLeft(), 2), QPoint(textLeft() + 29, h - 5));
  if (edit_) edit_->setGeometry(editRect_);
  if (main_) main_->setGeometry(mainRect_);
  if (field_) field_->setGeometry(fieldRect_);
  laidOut_ = true;
}

// The main toggle's box ends the toggles: 20 pixels from x 2, after the edit toggle's box when
// there is one.
int CScreenColorItem::textLeft() const { return edit_ ? 44 : 22; }

// Works from width() and not from fieldRect_, so the answer holds before the first layout too. In
// a row 200 wide with an edit toggle the room is 200 - 52 - 44 = 104 pixels; a wider text gives
// way to the short one, if there is one.
QString CScreenColorItem::shownLowerText() const {
  const QFontMetrics m(firstFont(this));
  const int room = width() - 52 - textLeft();
  return m.horizontalAdvance(lower_) > room && !short_.isEmpty() ? short_ : lower_;
}

void CScreenColorItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!laidOut_) layOut();
    // The row is composed in an image and put on the widget in one step at the end. The image has
    // the device's pixel count, and its ratio is set so that all coordinates below stay logical
    // pixels.
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(&image);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
    const int left = textLeft(), w = width(), h = height();
    if (background_ || plainMesh_) p.fillRect(QRect(0, 0, left, h), qcolorOf(GetSysColor(COLOR_BTNFACE)));
    paintTexts(p);
    if (background_) {
      // On the background row the picture shows the structure's state: "on" wins over "loaded",
      // and the third picture stands for neither. Without a structure package the compressed flag
      // is dropped here.
      const Structure s = structureOf(pattern());
      if (s.package)
        p.drawPixmap(pictureRect_, rowPicture(s.on ? 10047 : s.loaded ? 10048 : 10049));
      else
        compressed_ = false;
    }
    // Comes after the background branch for two reasons: that branch may clear compressed_, and
    // its picture covers the place where the letters stand.
    paintLetters(p, left);
    if (showSelection_ && selected_) {
      QPen pen(enabled() ? QColor(Qt::black) : qcolorOf(GetSysColor(COLOR_GRAYTEXT)), 2);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(QPoint(left + 3, 5), QPoint(w - 6, h - 6)));
    }
    controls::drawEdge(p, {left, 2, w - 2, h - 2}, controls::EDGE_SUNKEN);
    if (crossed_) {
      p.setPen(QPen(Qt::black, 1));
      const int right = fieldRect_.left() - 1;
      p.drawLine(left, 4, right, h - 4);
      p.drawLine(left, h - 4, right, 4);
    }
    // The painter must let go of the image before the image is drawn.
    p.end();
    QPainter(this).drawImage(0, 0, image);
  });
}

void CScreenColorItem::paintTexts(QPainter& p) {
  p.setFont(firstFont(this));
  p.setPen(enabled() ? qcolorOf(GetSysColor(COLOR_BTNTEXT)) : qcolorOf(GetSysColor(COLOR_GRAYTEXT)));
  const QFontMetrics m(p.font());
  const int left = textLeft(), room = std::max(0, fieldRect_.left() - left);
  p.drawText(QRect(left, kTextBaseline - m.height(), room, m.height()), Qt::AlignHCenter | Qt::AlignBottom, upper_);
  // Colour values have no short form: wider than the room they are drawn smaller, whole.
  const QString lower = shownLowerText();
  const QFont font = p.font();
  // Clear of the sunken edge and of the selection frame, 2 pixels wide 3 pixels in.
  p.setFont(fittedFont(font, lower, std::max(0, room - 12)));
  const QFontMetrics lm(p.font());
  p.drawText(QRect(left, height() - 4 - lm.height(), room, lm.height()), Qt::AlignHCenter | Qt::AlignBottom, lower);
  // paintLetters() measures and draws with the painter's current font, so the fitted one must not
  // stay set.
  p.setFont(font);
}

// Only shown letters take up space. With left at 44, C, M and V stand at x 49, 59 and 69; without
// C, M moves up to 49.
void CScreenColorItem::paintLetters(QPainter& p, int left) {
  const QFontMetrics m(p.font());
  const int baseline = kTextBaseline - m.descent();
  int x = left + 5;
  auto letter = [&](bool shown, const QColor& c, QLatin1Char l) {
    if (!shown) return;
    p.setPen(c);
    p.drawText(x, baseline, QString(l));
    x += 10;
  };
  // With a structure package the C lies on the structure picture and is drawn white.
  const bool white = background_ && structureOf(pattern()).package;
  letter(compressed_, white ? Qt::white : Qt::black, QLatin1Char('C'));
  letter(showMark_, Qt::black, QLatin1Char('M'));
  letter(virtual_, Qt::black, QLatin1Char('V'));
}

HRESULT CScreenColorItem::GetEditToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  // The rectangles are empty until the first layout, and a caller may ask before the row has been
  // painted.
  if (!laidOut_) layOut();
  *out = variant() == ScreenVariant::Ordinary ? globalRect(this, editRect_) : QRect();
  return S_OK;
}

HRESULT CScreenColorItem::GetMainToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  if (!laidOut_) layOut();
  *out = plainMesh_ ? QRect() : globalRect(this, mainRect_);
  return S_OK;
}

// ---- the mouse and the keys

bool CScreenColorItem::inStructurePicture(QPoint at) const {
  // background_ is tested first, which spares other rows the model query. pictureRect_ must be
  // laid out by then; both mouse handlers see to that.
  return background_ && structureOf(pattern()).package && pictureRect_.contains(at);
}

void CScreenColorItem::mousePressEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (!laidOut_) layOut();
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      // A press on the picture flips the structure's status in the model and still counts as a
      // click on the row: the message and the focus change below follow either way.
      if (inStructurePicture(at)) {
        ComPtr<IImageModelContainerHeader> header;
        VEYRA_CHECK(pattern()->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern());
        char on = 0;
        VEYRA_CHECK(header->GetBkgStructureToggleStatus(&on), header.Get());
        VEYRA_CHECK(header->SetBkgStructureToggleStatus(!on), header.Get());
        update();
      }
    });
    // selected_ goes out as it stands; the press itself does not change it.
    sendToNotify(screen_colour_msg::Clicked, selected_, std::intptr_t(screen_));
    setFocus(Qt::MouseFocusReason);
    CItem::mousePressEvent(e);
  } else if (e->button() == Qt::RightButton) {
    sendToNotify(screen_colour_msg::RightPress, std::uintptr_t(screen_), std::intptr_t(itemId()));
  }
}

void CScreenColorItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (!laidOut_) layOut();
  const QPoint at = e->position().toPoint();
  // Qt delivers the second press of a double click here and not to mousePressEvent(), so a quick
  // pair on the picture flips the structure once.
  if (inStructurePicture(at)) return;
  if (e->button() == Qt::LeftButton) {
    sendToNotify(screen_colour_msg::DoubleClick, std::uintptr_t(screen_), 0);
    CItem::mouseDoubleClickEvent(e);
  } else if (e->button() == Qt::MiddleButton) {
    // Starts as the whole row and is trimmed to the text. The receiver gets a pointer to this
    // local, valid only until the handler returns.
    QRect r(mapToGlobal(QPoint(0, 0)), size());
    if (main_) r.setLeft(mapToGlobal(QPoint(textLeft(), 0)).x());
    if (field_) r.setRight(mapToGlobal(QPoint(fieldRect_.left(), 0)).x() - 1);
    sendToNotify(screen_colour_msg::MiddleDoubleClick, std::uintptr_t(screen_), reinterpret_cast<std::intptr_t>(&r));
  }
}

void CScreenColorItem::mouseMoveEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (focusOnMove_) setFocus(Qt::MouseFocusReason);
  CItem::mouseMoveEvent(e);
  trackHover();
}

// C toggles the compressed mark (not on a virtual screen, on the background only with a
// background structure, never on the plain mesh), M the mark (not on the plain mesh); Delete
// asks the dialog to remove the screen. First presses only.
void CScreenColorItem::keyPressEvent(QKeyEvent* e) {
  // Keys the row does not take go on to the list and the dialog.
  const bool mine = e->key() == Qt::Key_C || e->key() == Qt::Key_M || e->key() == Qt::Key_Delete;
  if (!mine) return e->ignore();
  // Returning without ignore() leaves the event accepted, so a held C, M or Delete does not travel
  // on to the list.
  if (!enabled() || locked() || addDisplayMode() || e->isAutoRepeat()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (e->key() == Qt::Key_C && plain) {
      // The order of the tests matters: a background row is judged by its structure package alone,
      // whatever virtual_ says.
      const bool may = plainMesh_ ? false : background_ ? structureOf(pattern()).package : !virtual_;
      if (!may) return;
      // The flag changes before the message goes out, since the receiver is told the new value.
      compressed_ = !compressed_;
      sendToNotify(screen_colour_msg::CompressKey, compressed_, std::intptr_t(screen_));
      update();
    } else if (e->key() == Qt::Key_M && plain) {
      if (plainMesh_) return;
      showMark_ = !showMark_;
      sendToNotify(screen_colour_msg::MarkKey, showMark_, std::intptr_t(screen_));
      update();
    } else if (e->key() == Qt::Key_Delete && !background_) {
      DeleteRequest r{plainMesh_ ? drag::ItemKind_PlainMeshScreenColor : drag::ItemKind_ScreenColor, list(), itemId()};
      sendToNotify(screen_colour_msg::DeleteKey, std::uintptr_t(screen_), reinterpret_cast<std::intptr_t>(&r));
      update();
    }
  });
}

// ---- the drag

void CScreenColorItem::onSetDataObject(QMimeData* data) {
  // List and item id travel along so that onDropData() can recognise a row dropped on itself.
  drag::ScreenColorRecord r;
  r.kind = itemKind();
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.modelNumber = model_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  r.screenNumber = screen_;
  r.background = background_;
  r.plainMesh = plainMesh_;
  drag::writeDragRecord(data,
                        background_  ? drag::kBgScreenColorItem
                        : plainMesh_ ? drag::kPlainMeshScreenColorItem
                                     : drag::kScreenColorItem,
                        r);
}

namespace {

// The screen-colour record offered: the background's, the plain mesh's or the ordinary one.
std::optional<drag::ScreenColorRecord> screenColourOf(const QMimeData* data, const QObject* source) {
  for (const char* format : {drag::kBgScreenColorItem, drag::kPlainMeshScreenColorItem, drag::kScreenColorItem})
    if (auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, format)) return r;
  return std::nullopt;
}

}  // namespace

// Called on drag enter and again on drop; each call that gets past the first test also refreshes
// colorwayLocked_ from the model.
bool CScreenColorItem::takesDrop(const QMimeData* data, const QObject* source) {
  if (!enabled() || !droppable() || !pattern()) return false;
  const ColorwayOf c = colorwayOf(pattern(), useCurrent_, colorway_);
  colorwayLocked_ = colorwayLocked(c.header.Get());
  if (colorwayLocked_) return false;
  // A screen-colour record settles the matter: if it is refused, the other formats are not tried.
  if (const auto r = screenColourOf(data, source)) {
    const bool cmyk =
        variant() == ScreenVariant::Ordinary && isCmykScreen(pattern(), static_cast<unsigned short>(screen_));
    return takesScreenRecord(variant(), cmyk, onlyCopy(), *r, source, drag::ItemKind_ScreenColor,
                             drag::ItemKind_PlainMeshScreenColor);
  }
  if (drag::readDragRecord<drag::ScreenItemRecord>(data, source, drag::kScreenItem))
    return onlyCopy() && variant() == ScreenVariant::Ordinary;
  return drag::readDragRecord<drag::SingleColorRecord>(data, source, drag::kSingleColor).has_value();
}

void CScreenColorItem::dragEnterEvent(QDragEnterEvent* e) {
  CItem::dragEnterEvent(e);
  // Refused until proven otherwise, so the drag stays refused if takesDrop() does not run to its
  // end. Move and drop events rely on this answer.
  refused_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refused_ = !takesDrop(e->mimeData(), e->source()); });
}

void CScreenColorItem::dragMoveEvent(QDragMoveEvent* e) {
  if (refused_) return e->ignore();
  CItem::dragMoveEvent(e);
  // Copy or move: the row knows no exchange.
  if (e->isAccepted() && e->dropAction() == Qt::LinkAction) e->setDropAction(Qt::MoveAction);
}

void CScreenColorItem::dropEvent(QDropEvent* e) {
  if (refused_) return e->ignore();
  CItem::dropEvent(e);
}

void CScreenColorItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  // Asked again because the lock, the colorway or the design may have changed since the drag
  // entered.
  if (locked() || !takesDrop(data, source)) {
    *effect = Qt::IgnoreAction;
    return;
  }
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  if (onlyCopy() && variant() == ScreenVariant::Ordinary)
    if (const auto r = drag::readDragRecord<drag::ScreenItemRecord>(data, source, drag::kScreenItem))
      forwardDrop(&*r, effect);
  // A row dropped on itself is forwarded as a copy but not as a move, which would change nothing.
  if (const auto r = screenColourOf(data, source))
    if (!isOwnRecord(*r, list(), itemId()) || *effect == Qt::CopyAction) forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::SingleColorRecord>(data, source, drag::kSingleColor))
    forwardDrop(&*r, effect);
}

}  // namespace veyra::items
