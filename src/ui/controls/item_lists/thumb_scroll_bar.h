#pragma once
// A list's scroll bar, painted again only when what it shows changes: paging through a list of
// many rows moves the value by less than a pixel of the thumb, and the bar's paint (the
// style's blends over its whole length) had cost more than the page's cells.
#include <QRect>
#include <QScrollBar>
#include <optional>

namespace veyra::controls::harrowgate {

class ThumbScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // What a value shows: the thumb's place, and whether it stands at an end.
  struct Shown {
    QRect thumb;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const Shown&) const = default;
  };
  Shown shown() const;
  std::optional<Shown> painted_;
};

}  // namespace veyra::controls::harrowgate
