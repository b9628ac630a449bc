#pragma once
// A chart of hexagonal colour cells. Type 3 is the colour chart: 127 cells on seven HLS
// rings around a white centre, hue by the cell's angle (0 at the right, counter-clockwise),
// lightness falling from 1 in the centre to 0.5 on the outer ring at full saturation. Type 4
// is a strip of greys from black to white. A click selects the cell under the mouse and
// tells clicked(); double clicks are ignored.
#include <QWidget>
#include <functional>
#include <vector>

namespace veyra::picker {

struct HexagonCell {
  QPointF centre;  // in units of the cell radius, the chart's centre at (0, 0)
  double hue = 0, lightness = 0, saturation = 0;
  unsigned long rgb = 0;  // 0x00BBGGRR
};

class CHexagonChart : public QWidget {
 public:
  static constexpr int kColours = 3;
  static constexpr int kGreys = 4;

  explicit CHexagonChart(QWidget* parent = nullptr);

  void SetType(int type);
  int type() const { return type_; }
  // Palettes are not carried: the chart draws in true colour.
  void SetPalette(const void*) {}
  // Selects the cell whose colour lies nearest to (r, g, b); the first of equal ones.
  void SelectCellHexagon(int r, int g, int b);
  // The selected cell's hue in degrees, lightness and saturation 0..1 (0s without one).
  void GetHLS(double* hue, double* lightness, double* saturation) const;
  // The selected cell's colour, 0x00BBGGRR.
  unsigned long selectedColor() const;
  int selectedCell() const { return selected_; }

  const std::vector<HexagonCell>& cells() const { return cells_; }
  // Where cell i lies in the widget, and the cell at a widget point (-1 for none).
  QPointF cellCentre(int i) const;
  int cellAt(QPointF p) const;

  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  QSize sizeHint() const override;

 private:
  double cellRadius() const;
  QPointF origin() const;

  int type_ = kColours;
  int selected_ = -1;
  std::vector<HexagonCell> cells_;
};

}  // namespace veyra::picker
