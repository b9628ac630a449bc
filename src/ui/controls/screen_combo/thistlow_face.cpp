// The screen combo's face: the strip and name of the selection, the button with its arrow,
// the mouse, the drop-down's place and the context menu.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "drop_down.h"
#include "framework/catching.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "thistlow_ctrl.h"

namespace veyra::controls::thistlow {

namespace {

constexpr int kMaxShownEntries = 20;
constexpr int kEntryHeight = 25;
constexpr int kDeleteText = 155;
constexpr int kArrowSide = 10;

// The fallback covers a missing text manager, a failing call and an empty text alike, so the
// caller gets the fallback rather than a blank label.
QString singleText(int n, const char* fallback) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (!texts || FAILED(texts->GetString(n, &s)) || s.isEmpty()) return QString::fromLatin1(fallback);
  return s;
}

// The button's arrow: the face colour with a downward triangle of 5, 3 and 1 pixels on rows 4
// to 6, black while enabled, the shadow colour while disabled.
QImage arrow(bool enabled) {
  QImage a(kArrowSide, kArrowSide, QImage::Format_RGB32);
  a.fill(qcolor(GetSysColor(COLOR_BTNFACE)));
  const QColor ink = qcolor(enabled ? 0u : GetSysColor(COLOR_BTNSHADOW));
  // Row 0 covers columns 2 to 6, row 1 columns 3 to 5, row 2 column 4 alone.
  for (int row = 0; row < 3; ++row)
    for (int x = 2 + row; x <= 6 - row; ++x) a.setPixelColor(x, 4 + row, ink);
  return a;
}

// The manager's font is copied, so nothing points into the manager afterwards. The widget's own
// font serves when there is no manager or no font.
QFont nameFont(const QFont& fallback) {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* f = nullptr;
  if (fonts && SUCCEEDED(fonts->GetDisplayFont(&f)) && f) return *f;
  return fallback;
}

}  // namespace

// The margin of 2 leaves room for the sunken edge around the whole control. A client of 120 by 24
// gives the text 2 to 105 and the button 105 to 118, both from 2 to 22 in height; they share the
// border at 105.
FaceGeometry faceGeometry(QSize client) {
  FaceGeometry g;
  g.text = {2, 2, client.width() - 15, client.height() - 2};
  g.button = {g.text.right, 2, client.width() - 2, client.height() - 2};
  return g;
}

// Each end is computed by the same formula as the next start, so rounding leaves neither gap nor
// overlap. Text from 2 to 105 in 4 slices has a width of 25.75 each and gives 2-28, 28-54, 54-79
// and 79-105. The count must be above 0; paintScreen tests that first.
std::pair<int, int> sliceSpan(const Rect& text, int count, int i) {
  const double w = double(text.width()) / count;
  return {text.left + int(i * w + 0.5), text.left + int((i + 1) * w + 0.5)};
}

// The weights add up to 100, so the brightness runs from 0 to 25500, with red in the lowest byte
// of a COLORREF. A grey of 128 gives 12800 and a white name, a grey of 129 gives 12900 and a black
// one.
COLORREF nameColour(COLORREF middle) {
  const int brightness = 30 * int(middle & 0xFF) + 59 * int((middle >> 8) & 0xFF) + 11 * int((middle >> 16) & 0xFF);
  return brightness < 12801 ? 0x00FFFFFFu : 0u;
}

// None or one entry gives the least height of 37, two give 60, and from twenty on it stays at 510.
int dropDownHeight(int entries) {
  const int b = kEntryHeight * std::min(entries, kMaxShownEntries);
  return b < 27 ? 37 : b + 10;
}

// Bottoms are computed as y plus height because QRect::bottom() is one less. With the control from
// 1000 to 1024, the screen ending at 1040 and a height of 60, 980 lies above 1024, so the
// drop-down goes over the control at 940.
QRect dropDownPlace(const QRect& control, const QRect& available, int height) {
  const int controlBottom = control.y() + control.height();
  const int availableBottom = available.y() + available.height();
  if (availableBottom - height < controlBottom) return {control.x(), control.y() - height, control.width(), height};
  return {control.x(), controlBottom, control.width(), height};
}

// ---- painting

void CThistlowCtrl::placeAreas() {
  // The flag makes repeated calls cheap, so showing, painting and pressing each call this first
  // and none depends on another having come before.
  if (placed_) return;
  face_ = faceGeometry(size());
  placed_ = true;
}

void CThistlowCtrl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  placeAreas();
}

void CThistlowCtrl::paintEvent(QPaintEvent*) {
  placeAreas();
  QImage image(size(), QImage::Format_RGB32);
  image.fill(qcolor(GetSysColor(COLOR_BTNFACE)));
  // The painter lives inside the lambda and so has ended before the image is drawn. If painting
  // throws, whatever was finished is still shown over the face colour.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(&image);
    paintFace(p);
  });
  QPainter(this).drawImage(0, 0, image);
}

void CThistlowCtrl::paintFace(QPainter& p) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (selection_ >= 0) {
    // A selection of 0 or more is a screen, -1 the picture and -2 nothing; -1 counts only in the
    // type that has pictures, otherwise the strip stays plain.
    paintScreen(p);
  } else if (selection_ == -1 && type_ == eThistlowType_ScreensAndPicture) {
    fillRect(p, face_.text, face);
    QString name;
    if (design_) {
      ComPtr<IImageModelContainer> c;
      VEYRA_CHECK(design_->GetImageModelContainer(package_, c.ReleaseAndGetAddressOf()), design_.Get());
      if (c) VEYRA_CHECK(c->GetPictureName(&name), c.Get());
    }
    paintName(p, name, enabled_ ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  } else {
    fillRect(p, face_.text, face);
  }
  fillRect(p, face_.button, face);
  // Half the arrow's 10 pixels are taken off to centre it: a button from 2 to 22 puts it at 7.
  p.drawImage(face_.button.left + 1, face_.button.top + face_.button.height() / 2 - 5, arrow(enabled_ != 0));
  drawEdge(p, face_.button, pressed_ ? EDGE_SUNKEN : EDGE_RAISED);
  // The outer edge comes last, over everything painted before it.
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
}

void CThistlowCtrl::paintScreen(QPainter& p) {
  if (!design_) return fillRect(p, face_.text, GetSysColor(COLOR_BTNFACE));
  int count = 0;
  unsigned int* table = nullptr;
  // The table comes from the callee and is freed with the COM allocator on every way out. The
  // lambda holds the variable by reference, so it sees the pointer set by the call below.
  ScopeExit freeTable([&] { CoTaskMemFree(table); });
  GetRGBArrayFromScreenNr(design_.Get(), static_cast<unsigned short>(selection_), 0, &count, &table);
  COLORREF ink = 0;
  if (count <= 0 || !table) {
    // A screen without shade levels: a plain face under a black name.
    fillRect(p, face_.text, GetSysColor(COLOR_BTNFACE));
  } else {
    for (int i = 0; i < count; ++i) {
      const auto [from, to] = sliceSpan(face_.text, count, i);
      fillRect(p, Rect{from, face_.text.top, to, face_.text.bottom}, table[i]);
    }
    // The name is centred, so the middle level decides its colour: with 5 levels it is table[2].
    ink = nameColour(table[count / 2]);
  }
  // Comes after the choice by brightness, so a disabled combo shows a grey name on any shade.
  if (!enabled_) ink = GetSysColor(COLOR_GRAYTEXT);
  // The strip is already filled at this point, so a name that cannot be read costs only the name.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: the screen combo's name"), [&] {
    ComPtr<IScreenInfo> info;
    VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
    VEYRA_REQUIRE_IN(info.Get());
    QString name;
    VEYRA_CHECK(info->GetName(static_cast<unsigned short>(selection_), &name), info.Get());
    paintName(p, name, ink);
  });
}

void CThistlowCtrl::paintName(QPainter& p, const QString& name, COLORREF colour) {
  p.save();
  ScopeExit restore([&] { p.restore(); });
  p.setFont(nameFont(font()));
  p.setPen(qcolor(colour));
  const QFontMetrics m(p.font());
  // Text from 2 to 105 has its middle at 53, so a name 40 wide starts at 33. The rectangle is one
  // pixel wider than the measured advance.
  const int x = face_.text.left + face_.text.width() / 2;
  const int y = face_.text.top + face_.text.height() / 2 - m.height() / 2;
  const int w = m.horizontalAdvance(name);
  p.drawText(QRect(x - w / 2, y, w + 1, m.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
}

// ---- mouse and keys

void CThistlowCtrl::mousePressEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() == Qt::RightButton) {
      // Asked before the enabled test below, so a disabled combo still shows its menu.
      if (contextMenuEnabled_) showContextMenu(e->globalPosition().toPoint());
      return;
    }
    if (e->button() != Qt::LeftButton || !enabled_) return;
    placeAreas();
    // A press on the button neither takes the focus nor arms a drag; only the text area does both.
    if (face_.button.contains(e->position().toPoint())) {
      toggleDropDown();
      pressed_ = true;
      update();
      return;
    }
    setFocus(Qt::MouseFocusReason);
    pressed_ = false;
    armed_ = true;
    pressAt_ = e->position().toPoint();
  });
}

void CThistlowCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() != Qt::LeftButton || !enabled_) return;
    // Qt sends the second press of a quick pair as a double click instead of a press, so the
    // button has to toggle here too: two quick clicks open and close the drop-down.
    if (face_.button.contains(e->position().toPoint())) {
      toggleDropDown();
      pressed_ = true;
    } else {
      pressed_ = false;
    }
    // The first click of the pair armed a drag; without this, a move after the double click would
    // start it.
    armed_ = false;
    update();
  });
}

void CThistlowCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !enabled_) return;
  // armed_ is left set. If a move arrives with the button up, dragFromFace(false) fires the start
  // and stop events without a drag and disarms.
  pressed_ = false;
  update();
}

void CThistlowCtrl::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // -2 means nothing is selected, so there is nothing to drag; the picture, -1, may go.
    if (!armed_ || !enabled_ || selection_ < -1) return;
    // With the button held the drag waits for the start distance, as the drag loop would.
    const bool held = e->buttons() & Qt::LeftButton;
    if (held && (e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    dragFromFace(held);
  });
}

// Accepting keeps the keys from travelling on to the parent widget.
void CThistlowCtrl::keyPressEvent(QKeyEvent* e) { e->accept(); }

void CThistlowCtrl::contextMenuEvent(QContextMenuEvent* e) {
  // The right button's press showed the menu already.
  e->accept();
}

// ---- drop-down and menu

void CThistlowCtrl::toggleDropDown() {
  const int height = dropDownHeight(dropDown_->itemCount());
  const QRect control(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Without any screen a very large area is assumed, so the drop-down normally goes below the
  // control.
  const QRect available = s ? s->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  // Placed before it is shown, with the height worked out anew from the present number of entries.
  dropDown_->setGeometry(dropDownPlace(control, available, height));
  if (open_) {
    dropDown_->hide();
    open_ = false;
  } else {
    // Shown without taking the activation: the focus stays with the combo (its press took
    // it), and a focus moving to another widget closes the drop-down.
    dropDown_->show();
    dropDown_->raise();
    open_ = true;
  }
  update();
}

void CThistlowCtrl::showContextMenu(QPoint global) {
  QAction* remove = menu_->actions().value(0);
  // Fetched at each showing, so a changed text is picked up. The menu's first action must be the
  // delete entry.
  remove->setText(singleText(kDeleteText, "Delete"));
  remove->setEnabled(selection_ != -2);
  menu_->popup(global);
}

void CThistlowCtrl::deleteSelected() { VEYRA_CHECK(OnRemoveItem(), static_cast<IThistlowCtrl*>(this)); }

}  // namespace veyra::controls::thistlow
