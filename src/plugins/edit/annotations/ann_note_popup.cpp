// The note popup: its window, painting, hit areas, moving, resizing and buttons.
#include "ann_note_popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "framework/interfaces/font_manager.h"
#include "platform/com_ptr.h"
#include "plugins/base/module_resources.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/help_context.h"

namespace veyra::annotations {

namespace {

constexpr int kModule = 4800;
// Shared by the window and by RenderSymbol, so a pinned note has the same face colour as its
// editor.
const QColor kFace(255, 255, 200);

// Returns a copy of the font, so callers hold no pointer into the font manager. The window and the
// drawn note both use it.
QFont noteFont() {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* shared = nullptr;
  // No published font manager: the application's font.
  return fonts && SUCCEEDED(fonts->GetDialogFont(&shared)) && shared ? *shared : QApplication::font();
}

QString moduleText(int id) { return plugin::loadModuleText(kModule, id).value_or(QString()); }

int scrollExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// The corner value is a diameter: 10 gives a radius of 5, the same radius paintEvent uses for the
// card's outline.
QPainterPath roundedCard(int w, int h, qreal corner) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, w, h), corner / 2, corner / 2);
  return path;
}

}  // namespace

// The window: its events go to the object, which keeps the state.
class NotePopupWindow final : public QWidget {
 public:
  NotePopupWindow(CAnnotationEdit* edit, QWidget* parent)
      : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), edit_(edit) {
    setWindowTitle(QStringLiteral("Popup"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held too, as the cursor changes when the mouse passes over
    // the resize grip.
    setMouseTracking(true);
  }
  CAnnotationEdit* edit_;  // null once the object let go of this window
  QPlainTextEdit* field = nullptr;
  QCheckBox* check = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override {
    if (edit_) edit_->layoutControls(width(), height());
    update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !edit_) return;
    edit_->pressed(e->position().toPoint().x(), e->position().toPoint().y(), pos());
    // With the mouse grabbed, the release arrives here even outside the window, so a pressed
    // button or a resize is brought to an end.
    grabMouse();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (edit_) edit_->moved(e->globalPosition().toPoint(), (e->buttons() & Qt::LeftButton) != 0);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPointer<NotePopupWindow> self(this);
    // The grab is given up before the callback, which may take the window down.
    releaseMouse();
    // The owner's callback may end the object: nothing of it is touched afterwards.
    if (edit_) edit_->released(e->position().toPoint().x(), e->position().toPoint().y());
    (void)self;
  }
  void focusInEvent(QFocusEvent*) override {
    if (field) field->setFocus();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress && dialogs::handleHelpKey(e, CAnnotationEdit::kHelpTopic)) return true;
    if (e->type() == QEvent::WhatsThis) return dialogs::openHelpContext(CAnnotationEdit::kHelpTopic), true;
    return QWidget::event(e);
  }
};

CAnnotationEdit::CAnnotationEdit()
    : grip_(plugin::loadModuleBitmap(kModule, 204)),
      acceptGlyph_(plugin::loadModuleBitmap(kModule, 205)),
      deleteGlyph_(plugin::loadModuleBitmap(kModule, 207)),
      closeGlyph_(plugin::loadModuleBitmap(kModule, 208)) {}

// The window belongs to its Qt parent and can outlive this object, so it must be detached here.
CAnnotationEdit::~CAnnotationEdit() { DestroyWindow(); }

void CAnnotationEdit::SetMinSize(int width, int height) {
  minWidth_ = width;
  minHeight_ = height;
}

// Any earlier window is dropped first. The caller sets the minimum size beforehand, since the
// rectangle is widened to it here.
void CAnnotationEdit::Create(const QRect& r, QWidget* parent, CAnnotationEditCallback* owner, bool withDelete) {
  DestroyWindow();
  int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
  // The edges are inclusive: a rectangle 100 wide has a difference of 99, and right becomes left +
  // 119 for a minimum of 120. One 121 wide stays as it is.
  if (right - left < minWidth_) right = left + minWidth_ - 1;
  if (bottom - top < minHeight_) bottom = top + minHeight_ - 1;
  owner_ = owner;
  withDelete_ = withDelete;
  resizing_ = closePressed_ = acceptPressed_ = deletePressed_ = false;
  // The parent is the top-level window around the given widget, or none when the caller has no
  // widget.
  auto* w = new NotePopupWindow(this, parent ? parent->window() : nullptr);
  window_ = w;
  w->setFont(noteFont());
  w->field = new QPlainTextEdit(w);
  w->field->setObjectName(QStringLiteral("100"));
  w->field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  w->field->setFrameShape(QFrame::NoFrame);
  w->field->setPlainText(text_);
  w->check = new QCheckBox(moduleText(110), w);
  w->check->setObjectName(QStringLiteral("101"));
  // A new note starts transparent. For a stored one the caller sets its own flag after this
  // method.
  w->check->setChecked(true);
  w->setGeometry(left, top, right - left + 1, bottom - top + 1);
  // Called directly because Qt holds back the resize event of a window that is not shown yet.
  layoutControls(w->width(), w->height());
}

void CAnnotationEdit::layoutControls(int cx, int cy) {
  if (!window_) return;
  // The mask cuts the window to the rounded card, so its corners neither show nor take clicks.
  window_->setMask(QRegion(roundedCard(cx + 1, cy + 1, 10).toFillPolygon().toPolygon()));
  if (!window_->field) return;
  // The text field ends at cy - 32, exactly where the check box begins. At the smallest size, 120
  // by 80, the field is 96 by 18 and the check box starts at row 48.
  window_->field->setGeometry(12, 30, cx - 24, cy - 62);
  window_->check->setGeometry(14, cy - 32, cx - 26, 20);
}

void CAnnotationEdit::SetTitle(const QString& text) {
  title_ = text;
  if (window_) window_->update();
}

void CAnnotationEdit::SetText(const QString& text) {
  text_ = text;
  if (window_ && window_->field) window_->field->setPlainText(text);
}

// While a window exists its field holds the current text, and text_ may lag behind until the
// accept button copies it.
QString CAnnotationEdit::GetText() const { return window_ && window_->field ? window_->field->toPlainText() : text_; }

// False without a window, so the accept callback has to ask before the window goes. The release
// handler destroys it after that call.
bool CAnnotationEdit::IsTransparent() const { return window_ && window_->check && window_->check->isChecked(); }

void CAnnotationEdit::SetTransparent(bool transparent) {
  if (window_ && window_->check) window_->check->setChecked(transparent);
}

QWidget* CAnnotationEdit::window() const { return window_.data(); }

void CAnnotationEdit::Show() {
  if (!window_) return;
  // Remembers who had the keyboard. The popup itself is left out, or a second Show would make it
  // hand the keyboard to itself.
  if (QWidget* active = QApplication::activeWindow(); active && active != window_) returnTo_ = active;
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (window_->field) window_->field->setFocus();
}

void CAnnotationEdit::Hide() {
  if (!window_) return;
  giveKeyboardBack(window_);
  window_->hide();
}

void CAnnotationEdit::giveKeyboardBack(QWidget* popup) {
  // Has to run before the popup is hidden, because a hidden window is no longer the active one and
  // the test would fail.
  if (popup->isActiveWindow() && returnTo_ && returnTo_->isVisible()) returnTo_->activateWindow();
}

void CAnnotationEdit::DestroyWindow() {
  NotePopupWindow* w = window_.data();
  // Cleared first, so anything that reaches this object during the teardown finds no window.
  window_ = nullptr;
  if (!w) return;
  // Cuts the way back: events still waiting for the window find a null pointer and leave this
  // object alone.
  w->edit_ = nullptr;
  if (QWidget::mouseGrabber() == w) w->releaseMouse();
  giveKeyboardBack(w);
  w->hide();
  // Deletion is put off because this can run inside the window's own mouse handler, which still
  // has to return.
  w->deleteLater();
}

// All bounds are exclusive. With w 200, h 100 and s 17, rows 8 to 23 hold Close at columns 172 to
// 187, Accept at 152 to 167 and Delete at 135 to 150. The grip is the corner from (186, 86) and is
// tested first.
CAnnotationEdit::Area CAnnotationEdit::hitArea(int x, int y, int w, int h, int s) {
  if (w - 15 < x && x < w && h - 15 < y && y < h) return Area::Grip;
  if (!(7 < y && y < s + 7)) return Area::None;
  if (w - s - 12 < x && x < w - 12) return Area::Close;
  if (w - 2 * s - 15 < x && x < w - s - 15) return Area::Accept;
  if (w - 3 * s - 15 < x && x < w - 2 * s - 15) return Area::Delete;
  return Area::None;
}

CAnnotationEdit::Area CAnnotationEdit::areaAt(int x, int y) const {
  return window_ ? hitArea(x, y, window_->width(), window_->height(), scrollExtent()) : Area::None;
}

void CAnnotationEdit::pressed(int x, int y, const QPoint& windowOrigin) {
  // Kept in window coordinates: while the card is dragged, this point stays under the cursor.
  press_ = {x, y};
  switch (areaAt(x, y)) {
    case Area::Grip:
      resizeOrigin_ = windowOrigin;
      resizing_ = true;
      window_->setCursor(Qt::SizeFDiagCursor);
      break;
    case Area::Close: closePressed_ = true; break;
    case Area::Accept: acceptPressed_ = true; break;
    // For a new note the delete button is not drawn, and a press on its place counts as a press on
    // the bare card, which drags the window.
    case Area::Delete: deletePressed_ = withDelete_; break;
    case Area::None: break;
  }
  if (closePressed_ || acceptPressed_ || deletePressed_) window_->update();
}

void CAnnotationEdit::moved(const QPoint& global, bool leftDown) {
  if (!window_) return;
  const QPoint local = window_->mapFromGlobal(global);
  if (areaAt(local.x(), local.y()) == Area::Grip)
    window_->setCursor(Qt::SizeFDiagCursor);
  else if (!resizing_)
    window_->unsetCursor();
  // A press at (30, 10) with the cursor now at (530, 310) puts the window at (500, 300). A press
  // that began on a button or the grip does not drag.
  if (leftDown && !resizing_ && !closePressed_ && !acceptPressed_ && !deletePressed_) window_->move(global - press_);
  // The top left corner stays put and the size follows the cursor: origin (400, 300) and cursor
  // (650, 420) give 250 by 120, and smaller results stop at the minimum.
  if (resizing_)
    window_->resize(std::max(global.x() - resizeOrigin_.x(), minWidth_),
                    std::max(global.y() - resizeOrigin_.y(), minHeight_));
}

void CAnnotationEdit::released(int x, int y) {
  resizing_ = false;
  const Area at = areaAt(x, y);
  void (CAnnotationEditCallback::*call)() = nullptr;
  // A button acts when the release is over the same button as the press, so sliding off it cancels
  // the action.
  if (closePressed_ && at == Area::Close) {
    call = &CAnnotationEditCallback::OnPopupClose;
  } else if (acceptPressed_ && at == Area::Accept) {
    // Copied now because the field goes away with the window, while RenderSymbol and later popups
    // read text_.
    text_ = GetText();
    call = &CAnnotationEditCallback::OnPopupOk;
  } else if (deletePressed_ && at == Area::Delete) {
    call = &CAnnotationEditCallback::OnPopupDelete;
  }
  // State is reset and the repaint asked for before the call, since nothing of this object may be
  // touched after it.
  closePressed_ = acceptPressed_ = deletePressed_ = false;
  if (window_) window_->update();
  if (!call || !owner_) return;
  // The window goes after the call; the call may end this object, so only locals remain.
  const QPointer<NotePopupWindow> w = window_;
  (owner_->*call)();
  // Goes through the window's own pointer, not this object: it is null if the object has ended or
  // has already let the window go.
  if (w && w->edit_) w->edit_->DestroyWindow();
}

void NotePopupWindow::paintEvent(QPaintEvent*) {
  if (!edit_) return;
  const int w = width(), h = height();
  // The card is put together in an image and copied to the window in one step, so no half-drawn
  // state shows.
  QImage back(w, h, QImage::Format_ARGB32_Premultiplied);
  back.fill(Qt::transparent);
  {
    QPainter p(&back);
    p.setPen(Qt::black);
    p.setBrush(kFace);
    // The one-pixel outline falls just outside the given size, so w - 1 and h - 1 keep it within
    // the image.
    p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 5, 5);
    p.drawImage(w - 15, h - 15, edit_->grip_);
    p.setFont(font());
    p.drawText(12, 7 + QFontMetrics(font()).ascent(), edit_->title_);
    const QColor face = palette().color(QPalette::Button);
    // A pressed button swaps the light and dark edges and moves its glyph one pixel right and
    // down, which makes it look sunken.
    const auto button = [&](int x0, const QImage& glyph, int gx, int gy, bool down) {
      const QRect r(x0, 7, 18, 18);
      p.fillRect(r, face);
      const int d = down ? 1 : 0;
      p.setPen(down ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(down ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      p.drawImage(gx + d, gy + d, glyph);
    };
    button(w - 28, edit_->closeGlyph_, w - 24, 11, edit_->closePressed_);
    // Fills the two columns between the frame and the check box, which starts at column 14.
    p.fillRect(QRect(12, h - 32, 2, 21), face);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(11, 29), QPoint(w - 11, h - 11)));
    button(w - 48, edit_->acceptGlyph_, w - 44, 10, edit_->acceptPressed_);
    if (edit_->withDelete_) button(w - 65, edit_->deleteGlyph_, w - 61, 10, edit_->deletePressed_);
  }
  QPainter(this).drawImage(0, 0, back);
}

void CAnnotationEdit::RenderSymbol(int width, int height, QImage* image, QRgb background) const {
  // A missing image or an empty size leaves the caller's image untouched.
  if (!image || width <= 0 || height <= 0) return;
  *image = QImage(width, height, QImage::Format_RGB32);
  if (image->isNull()) throw std::bad_alloc();
  image->fill(background);
  QPainter p(image);
  const QFont font = noteFont();
  p.setFont(font);
  // The title is not drawn here. Its width serves as the measure of whether the note is large
  // enough for readable text.
  const int titleWidth = QFontMetrics(font).horizontalAdvance(title_);
  // Shapes without antialiasing: a blended edge is no longer the key and would stay as a fringe.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::black);
  p.setBrush(kFace);
  // A title 60 pixels wide needs a note at least 81 wide for the text; at 80 the note becomes a
  // small card with lines in place of words.
  if (titleWidth < width - 20) {
    p.drawRoundedRect(QRect(0, 0, width - 1, height - 1), 5, 5);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.drawText(QRect(QPoint(10, 10), QPoint(width - 10, height - 10)), Qt::TextWordWrap, text_);
  } else {
    p.drawRoundedRect(QRect(0, 0, width - 1, height - 1), 2.5, 2.5);
    // For a height of 30 the lines stand at rows 5, 10, 15 and 20.
    for (int y = 5; y < height - 5; y += 5) p.drawLine(5, y, width - 5, y);
  }
}

}  // namespace veyra::annotations
