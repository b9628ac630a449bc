#include "progress.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "colour_p.h"
#include "value_format_p.h"

namespace veyra::widgets {

CProgress::CProgress()
    : bkColour_(GetSysColor(COLOR_BTNFACE)),
      textOnBar_(GetSysColor(COLOR_CAPTIONTEXT)),
      textOnBk_(GetSysColor(COLOR_BTNTEXT)) {
  // The desktop draws gradient captions, so the bar runs from the caption colour to its gradient.
  SetGradientColors(GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_GRADIENTACTIVECAPTION));
}

void CProgress::SetRange(int lower, int upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
  UpdatePos(pos_, true);
}

int CProgress::SetPos(int pos) {
  const int previous = pos_;
  if (GetSnake())
    SetSnakePos(pos, false);
  else
    UpdatePos(pos);
  return previous;
}

int CProgress::OffsetPos(int offset) {
  const int previous = pos_;
  if (GetSnake())
    SetSnakePos(offset, true);
  else
    UpdatePos(pos_ + offset);
  return previous;
}

int CProgress::SetStep(int step) { return std::exchange(step_, step); }

void CProgress::SetTextColor(COLORREF onBar, COLORREF onBackground) {
  textOnBar_ = onBar;
  textOnBk_ = onBackground == kNoColour ? onBar : onBackground;
}

void CProgress::SetTextFormat(const QString& format, std::uint32_t kind) {
  kind &= PBS_SHOW_TEXTONLY;
  if (format.isEmpty() || kind == 0) {
    text_.clear();
    kind = 0;
  } else {
    text_ = format;
  }
  ModifyBarStyle(PBS_SHOW_TEXTONLY, kind);
}

void CProgress::UpdatePos(int pos, bool force) {
  pos = std::clamp(pos, lower_, upper_);
  if (pos == pos_ || !(force || OnPosChanging(pos_, pos))) return;
  pos_ = pos;
  OnPosChanged(pos);
}

void CProgress::SetSnakePos(int value, bool relative) {
  if (relative) {
    // At the upper bound the head runs on past it while the tail follows.
    int head = pos_;
    if (pos_ == upper_ && upper_ - snakeStart_ < snakeLength_) head = snakeStart_ + snakeLength_;
    value = std::abs(value) + head;
  }
  if (value > upper_ + snakeLength_) {
    const bool reverse = GetReverse();
    ModifyBarStyle(reverse ? PBS_REVERSE : 0, reverse ? 0 : PBS_REVERSE);
    value = std::min(upper_ + snakeLength_, value + lower_ - snakeLength_ - upper_);
  }
  snakeStart_ = std::max(value - snakeLength_, lower_);
  UpdatePos(value);
}

void CProgress::Animate(int step) {
  const int cycle = int(float(upper_ - lower_) * GetStretchGradient());
  animationOffset_ = cycle == 0 ? 0 : (animationOffset_ + step) % cycle;
}

void CProgress::Draw(QPainter& painter, const QRect& rect) {
  painter.save();
  if (!shape_.isEmpty()) painter.setClipRegion(shape_.translated(rect.topLeft()), Qt::IntersectClip);
  if (bkBrush_)
    painter.fillRect(rect, *bkBrush_);
  else if (bkColour_ != kNoColour)
    painter.fillRect(rect, qcolour(bkColour_));
  const CDrawInfo info{painter, GetBarStyle(), rect.marginsRemoved(borders_), pos_, lower_, upper_};
  if (pos_ >= lower_ && pos_ <= upper_) {
    const bool vertical = info.style & PBS_VERTICAL, reverse = info.style & PBS_REVERSE;
    SetDirection(vertical ? (reverse ? ttb : btt) : (reverse ? rtl : ltr));
    const int length = vertical ? info.client.height() : info.client.width();
    const int range = upper_ - lower_;
    // An empty range has no bar.
    const auto along = [&](int value) { return range == 0 ? 0 : int(std::int64_t(length) * (value - lower_) / range); };
    const int end = along(pos_);
    const int begin = info.style & PBS_SNAKE ? std::min(along(snakeStart_), end) : 0;
    drawBar(info, length, begin, end);
    DrawText(info, info.client, end > begin ? ConvertToReal(info.client, begin, end) : QRect());
  }
  painter.restore();
}

void CProgress::drawBar(const CDrawInfo& info, int length, int begin, int end) {
  if (end <= begin) return;
  const QRect bar = ConvertToReal(info.client, begin, end);
  if (barBrush_) {
    info.painter.fillRect(bar, *barBrush_);
    return;
  }
  const bool rubber = info.style & PBS_RUBBER_BAR;
  const int rubberLength = rubber ? end - begin : length;
  const int range = info.upper - info.lower;
  const int shift = range == 0 ? 0 : int(std::int64_t(rubberLength) * animationOffset_ / range);
  if (rubber)
    DrawLinearGradient(info.painter, bar, 0, end - begin, shift);
  else
    DrawLinearGradient(info.painter, info.client, begin, end, shift);
}

double CProgress::CalcPos(std::uint32_t kind) const {
  if (kind == PBS_SHOW_POSITION) return pos_;
  const int range = upper_ - lower_;
  return range == 0 ? 0.0 : double(pos_ - lower_) * 100.0 / range;
}

QString CProgress::FormatText(const QString& format, double value, std::uint32_t kind) const {
  const QString& used =
      !format.isEmpty() ? format : (kind == PBS_SHOW_PERCENT ? QStringLiteral("%d%%") : QStringLiteral("%d"));
  return formatValue(used, std::trunc(value));
}

void CProgress::DrawText(const CDrawInfo& info, const QRect& full, const QRect& bar) const {
  const std::uint32_t kind = info.style & PBS_SHOW_TEXTONLY;
  if (kind == 0) return;
  const QString text = FormatText(text_, CalcPos(kind), kind);
  QPainter& painter = info.painter;
  painter.save();
  if (font_) painter.setFont(*font_);
  const QFontMetrics metrics(painter.font());
  const QSize size(metrics.horizontalAdvance(text), metrics.height());
  const bool tied = info.style & PBS_TIED_TEXT;
  const bool vertical = info.style & PBS_VERTICAL;
  const QRect area = tied ? bar : full;
  // Tied text shows only when it fits on the bar.
  if (tied && (bar.isEmpty() || (vertical ? bar.height() < size.height() : bar.width() < size.width()))) {
    painter.restore();
    return;
  }
  int x = area.x() + (area.width() - size.width()) / 2;
  int y = area.y() + (area.height() - size.height()) / 2;
  const std::uint32_t across = info.style & PBS_CENTER, down = info.style & PBS_VCENTER;
  if (across == PBS_LEFT) x = area.x();
  if (across == PBS_RIGHT) x = area.x() + area.width() - size.width();
  if (down == PBS_TOP) y = area.y();
  if (down == PBS_BOTTOM) y = area.y() + area.height() - size.height();
  const QPoint at(x, y + metrics.ascent());
  if (tied) {
    DrawClippedText(info, bar, text, at, textOnBar_);
  } else {
    DrawClippedText(info, full, text, at, textOnBk_);
    if (textOnBk_ != textOnBar_) DrawClippedText(info, bar, text, at, textOnBar_);
  }
  painter.restore();
}

void CProgress::DrawClippedText(const CDrawInfo& info, const QRect& clip, const QString& text, const QPoint& at,
                                COLORREF colour) const {
  if (clip.isEmpty()) return;
  info.painter.save();
  info.painter.setClipRect(clip, Qt::IntersectClip);
  info.painter.setPen(qcolour(colour));
  info.painter.drawText(at, text);
  info.painter.restore();
}

}  // namespace veyra::widgets
