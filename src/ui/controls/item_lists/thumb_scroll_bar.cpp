#include "thumb_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace veyra::controls::harrowgate {

ThumbScrollBar::Shown ThumbScrollBar::shown() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

void ThumbScrollBar::sliderChange(SliderChange change) {
  // A value that moves the thumb by no pixel leaves the bar as it was painted.
  if (change == SliderValueChange && painted_ && *painted_ == shown()) return;
  QScrollBar::sliderChange(change);
}

void ThumbScrollBar::paintEvent(QPaintEvent* e) {
  painted_ = shown();
  QScrollBar::paintEvent(e);
}

}  // namespace veyra::controls::harrowgate
