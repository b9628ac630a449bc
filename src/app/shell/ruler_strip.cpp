/*
 * Paints a ruler's marks, asking position_ anew at each paint and counting from 0 when it is
 * empty.
 */
#include "app/shell/ruler_strip.h"

#include <QPainter>

namespace veyra::app {
namespace {
constexpr int kStep = 10;
}

RulerStrip::RulerStrip(bool horizontal, std::function<int()> position, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), position_(std::move(position)) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void RulerStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  const int length = horizontal_ ? width() : height();
  const int start = position_ ? position_() : 0;
  // Distance to the first multiple of ten; the double remainder keeps it within 0 to 9 for
  // negative positions too: 23 gives 7, -3 gives 3.
  const int first = (kStep - ((start % kStep) + kStep) % kStep) % kStep;
  for (int at = first; at < length; at += kStep) {
    // start + at is a multiple of kStep here, so the division is exact: 100 is major, 50 gets 9
    // pixels, 30 gets 5.
    const bool major = ((start + at) / kStep) % 10 == 0;
    const int mark = major ? kThickness : (((start + at) / kStep) % 5 == 0 ? 9 : 5);
    if (horizontal_)
      p.drawLine(at, kThickness - mark, at, kThickness - 1);
    else
      p.drawLine(kThickness - mark, at, kThickness - 1, at);
  }
  p.drawLine(horizontal_ ? QLine(0, height() - 1, width(), height() - 1)
                         : QLine(width() - 1, 0, width() - 1, height()));
}

}  // namespace veyra::app
