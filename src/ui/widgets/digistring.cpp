/*
 * Paints a text as a row of segment cells. SetText() and ModifyDigiStyle() mark the cells as
 * outdated, and GetChars() rebuilds them when paintEvent() or a caller next asks. Colours are
 * applied while painting, so changing them needs a repaint but no rebuild.
 */
#include "digistring.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "colour_p.h"
#include "value_format_p.h"

namespace veyra::widgets {

namespace {

constexpr qsizetype kMaxFormatted = 255;

// A quarter of the background and three quarters of the colour, per channel, truncated.
COLORREF outlineColour(COLORREF back, COLORREF colour) {
  // For 0x00FF00 on black, 0.75 * 255 is cut to 191, which gives 0x00BF00.
  COLORREF out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= COLORREF(0.25 * double(back >> shift & 0xFF) + 0.75 * double(colour >> shift & 0xFF)) << shift;
  return out;
}

}  // namespace

// Qt does not clear the background of an opaque widget, so paintEvent() must fill the whole area
// itself.
CDigistring::CDigistring(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CDigistring::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  modified_ = true;
  update();
}

void CDigistring::Format(const QString& format, double value) {
  SetText(formatValue(format, value).left(kMaxFormatted));
}

void CDigistring::SetColor(COLORREF off, COLORREF on) {
  if (off == off_ && on == on_) return;
  off_ = off;
  on_ = on;
  update();
}

void CDigistring::SetBackColor(COLORREF colour) {
  if (colour == back_) return;
  back_ = colour;
  update();
}

bool CDigistring::ModifyDigiStyle(unsigned remove, unsigned add) {
  if (remove & add) return false;
  style_ = (style_ | add) & ~remove;
  modified_ = true;
  update();
  return true;
}

const std::vector<CDigiChar>& CDigistring::GetChars() {
  if (!modified_) return chars_;
  chars_.clear();
  // Define() knows capital letters only, hence toUpper(). Characters without a cell take up no
  // room.
  for (QChar c : text_.toUpper())
    if (auto cell = CDigiChar::Define(c.unicode(), style_)) chars_.push_back(std::move(*cell));
  modified_ = false;
  return chars_;
}

void CDigistring::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), qcolour(back_));
  const std::vector<CDigiChar>& cells = GetChars();
  int units = 0;
  for (const CDigiChar& cell : cells) units += cell.GetWidth();
  // No cells means no width to divide by below; the background alone is shown.
  if (units == 0) return;
  const double w = width(), h = height();
  // The text 12.5 needs 49 + 49 + 18 + 49 = 165 units. In 330 by 83 pixels sx is 2 and sy is 1;
  // with DS_SZ_PROP both become 1 and left is 82.5.
  double sx = w / units, sy = h / CDigiChar::kHeight, left = 0, top = 0;
  if (style_ & DS_SZ_PROP) {
    sx = sy = std::min(sx, sy);
    left = (w - units * sx) / 2;
    top = (h - CDigiChar::kHeight * sy) / 2;
  }
  const QColor fills[2] = {qcolour(off_), qcolour(on_)};
  const QColor outlines[2] = {qcolour(outlineColour(back_, off_)), qcolour(outlineColour(back_, on_))};
  for (const CDigiChar& cell : cells) {
    const QRectF area(left, top, cell.GetWidth() * sx, CDigiChar::kHeight * sy);
    for (int i = 0; i < cell.GetSegmentCount(); ++i) {
      const bool lit = cell.GetMask() >> i & 1;
      painter.setPen(outlines[lit]);
      painter.setBrush(fills[lit]);
      painter.drawPath(cell.GetSegments()[size_t(i)].Outline(area, cell.GetWidth()));
    }
    // left keeps its fraction, so rounding in Outline() does not add up from cell to cell.
    left += area.width();
  }
}

}  // namespace veyra::widgets
