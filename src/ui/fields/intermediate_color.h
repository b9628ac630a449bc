#pragma once
// The intermediate colour control: a grid of colours between four corner colours (a single
// row runs between its two end colours), blended evenly along both directions. A click on a
// corner cell lets the user choose that corner's colour; the cells between follow. Counts
// below 1 draw nothing; counts above 100 are taken as 100.
#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

namespace veyra::fields {

class CIntermediateColor : public QWidget {
 public:
  enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
  static constexpr int kMaxCount = 100;
  // What a new control shows until its host sets numbers.
  static constexpr int kStartColumns = 5, kStartRows = 5;

  explicit CIntermediateColor(QWidget* parent = nullptr);

  void SetColumns(short columns);
  void SetRows(short rows);
  short GetColumns() const { return columns_; }
  short GetRows() const { return rows_; }
  void SetCornerColor(Corner corner, const QColor& colour);
  QColor GetCornerColor(Corner corner) const { return corners_[corner]; }

  // The cells drawn (0 for a count below 1) and the colour of a cell.
  int shownColumns() const;
  int shownRows() const;
  QColor cellColor(int column, int row) const;
  // The cell under a point of the control, false outside the grid.
  bool cellAt(QPoint at, int* column, int* row) const;
  // How a corner's new colour is asked for (a colour dialog unless set): an invalid answer
  // keeps the colour.
  void setColorChooser(std::function<QColor(const QColor&)> chooser) { chooser_ = std::move(chooser); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QRect cellRect(int column, int row) const;
  // The corner whose cell this is, or -1.
  int cornerOf(int column, int row) const;

  short columns_ = kStartColumns;
  short rows_ = kStartRows;
  std::array<QColor, 4> corners_;
  std::function<QColor(const QColor&)> chooser_;
};

}  // namespace veyra::fields
