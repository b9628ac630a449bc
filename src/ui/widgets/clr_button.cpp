/*
 * Paints a push button entirely by itself, without the widget style. A paint event turns the
 * widget's state into ODS_ bits, and DrawItem lays face, frame, text and focus line over each
 * other in that order, so each layer may cover the one before. The colours are read from the
 * system once, at construction; the setters replace text and face colours, while the edge colours
 * stay as first read.
 */
#include "clr_button.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "colour_p.h"

namespace veyra::widgets {

namespace {

constexpr int kMaxTextLength = 512;

}  // namespace

CClrButton::CClrButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  text_ = GetSysColor(COLOR_BTNTEXT);
  face_ = disabled_ = GetSysColor(COLOR_BTNFACE);
  light_ = GetSysColor(COLOR_3DLIGHT);
  highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
  shadow_ = GetSysColor(COLOR_BTNSHADOW);
  darkShadow_ = GetSysColor(COLOR_3DDKSHADOW);
}

CClrButton::~CClrButton() = default;

void CClrButton::SetColour(COLORREF text, COLORREF face) { SetColour(text, face, GetSysColor(COLOR_BTNFACE)); }

void CClrButton::SetColour(COLORREF text, COLORREF face, COLORREF disabled) {
  text_ = text;
  face_ = face;
  disabled_ = disabled;
  update();
}

void CClrButton::ResetColour() {
  SetColour(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
}

// repaint() draws at once, whereas the colour setters use update(), which waits for the event loop
// and merges several changes into one paint.
void CClrButton::SetTextBold(bool bold) {
  bold_ = bold;
  repaint();
}

void CClrButton::paintEvent(QPaintEvent*) {
  unsigned state = 0;
  if (!isEnabled()) state |= ODS_DISABLED;
  if (isDown()) state |= ODS_SELECTED;
  if (hasFocus()) state |= ODS_FOCUS;
  if (isDefault()) state |= ODS_DEFAULT;
  QPainter painter(this);
  DrawItem(painter, rect(), state);
}

void CClrButton::DrawItem(QPainter& painter, const QRect& rect, unsigned state) const {
  const QString text = QPushButton::text().left(kMaxTextLength);
  const bool disabled = state & ODS_DISABLED, pressed = state & ODS_SELECTED;
  DrawFilledRect(painter, rect, disabled ? disabled_ : face_);
  // Pressed wins over focus and default: a pressed button with focus gets style 1, without the
  // black line. Otherwise focus or default gives 6, black line (4) plus raised edge (2).
  DrawFrame(painter, rect, pressed ? 1 : state & (ODS_FOCUS | ODS_DEFAULT) ? 6 : 2);
  // Text normally sits one pixel up and left, so drawing it at rect when pressed makes it move
  // with the button. Disabled text uses both places, white below grey, and looks engraved.
  const QRect raised = rect.translated(-1, -1);
  if (disabled) {
    DrawButtonText(painter, rect, text, 0xFFFFFF);
    DrawButtonText(painter, raised, text, 0x808080);
  } else {
    DrawButtonText(painter, pressed ? rect : raised, text, text_);
  }
  if (state & ODS_FOCUS) {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // An outline of one pixel reaches one further right and down than its rectangle, hence -5
    // against 4. On a width of 100 it runs from x = 4 to 95, leaving 4 pixels free on both sides,
    // just inside the 3-pixel frame of style 6.
    painter.drawRect(rect.adjusted(4, 4, -5, -5));
    painter.restore();
  }
}

void CClrButton::DrawFrame(QPainter& painter, QRect rect, int style) const {
  // Each call draws one ring and shrinks the local copy of rect by a pixel, so the order of calls
  // is the order from outside to inside. Bottom and right come last and own the shared corner
  // pixels.
  const auto edge = [&](COLORREF topLeft, COLORREF bottomRight) {
    const int left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    DrawLine(painter, left, top, right, top, topLeft);
    DrawLine(painter, left, top, left, bottom, topLeft);
    DrawLine(painter, left, bottom - 1, right, bottom - 1, bottomRight);
    DrawLine(painter, right - 1, top, right - 1, bottom, bottomRight);
    rect.adjust(1, 1, -1, -1);
  };
  if (style & 4) edge(0x000000, 0x000000);
  if (style & 2) {
    edge(highlight_, darkShadow_);
    edge(light_, shadow_);
  }
  if (style & 1) {
    edge(darkShadow_, darkShadow_);
    edge(shadow_, shadow_);
  }
}

void CClrButton::DrawFilledRect(QPainter& painter, const QRect& rect, COLORREF colour) const {
  painter.fillRect(rect, qcolour(colour));
}

void CClrButton::DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, COLORREF colour) const {
  if (x1 == x2 && y1 == y2) return;
  // The end point is left out in either direction: 2 to 5 fills pixels 2, 3, 4, and 5 to 2 fills
  // 5, 4, 3.
  if (y1 == y2)
    painter.fillRect(QRect(QPoint(std::min(x1, x2 + 1), y1), QPoint(std::max(x1, x2 - 1), y1)), qcolour(colour));
  else if (x1 == x2)
    painter.fillRect(QRect(QPoint(x1, std::min(y1, y2 + 1)), QPoint(x1, std::max(y1, y2 - 1))), qcolour(colour));
  else {
    painter.setPen(qcolour(colour));
    painter.drawLine(x1, y1, x2, y2);
  }
}

void CClrButton::DrawButtonText(QPainter& painter, const QRect& rect, const QString& text, COLORREF colour) const {
  painter.save();
  if (bold_) {
    // Bold text takes the parent's font as its base, so a font set on the button itself shows in
    // normal weight only.
    QFont bold = parentWidget() ? parentWidget()->font() : font();
    bold.setBold(true);
    painter.setFont(bold);
  } else {
    painter.setFont(font());
  }
  painter.setPen(qcolour(colour));
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
  painter.restore();
}

}  // namespace veyra::widgets
