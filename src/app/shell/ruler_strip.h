#pragma once
// One of a design window's rulers: a 17-pixel strip along the top or the left of the view
// with a mark every ten view pixels from the view's ruler position.
#include <QWidget>
#include <functional>

namespace veyra::app {

class RulerStrip : public QWidget {
 public:
  static constexpr int kThickness = 17;
  // position: the view's ruler position along the strip (view pixels).
  RulerStrip(bool horizontal, std::function<int()> position, QWidget* parent = nullptr);
  bool horizontal() const { return horizontal_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool horizontal_;
  std::function<int()> position_;
};

}  // namespace veyra::app
