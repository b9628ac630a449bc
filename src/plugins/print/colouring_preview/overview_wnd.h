#pragma once
// The stored overview picture of a design (a square of side x side pixels, its first row the
// bottom of the picture) at the top-left corner of a button-face window with a sunken edge.
#include <QImage>
#include <QWidget>

struct IPattern;

namespace veyra::print::colouring_preview {

class COverviewWnd : public QWidget {
 public:
  explicit COverviewWnd(QWidget* parent = nullptr);
  // Takes the design's overview; null shows none. Failures throw CVeyraException.
  void SetPattern(IPattern* design);
  int Side() const { return side_; }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage picture_;
  int side_ = 0;
};

}  // namespace veyra::print::colouring_preview
