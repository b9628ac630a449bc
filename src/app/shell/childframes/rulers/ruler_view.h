#pragma once
// A ruler beside the design view: ticks and labels in the current length unit that follow
// the view's zoom and start, the mouse marker, and the view's grid lines of its axis, which
// the mouse adds, drags and drags off (deletes) while the view shows its grid. The ticks
// are drawn into an image when the view moves; the marker is drawn over it.
#include <QImage>
#include <memory>
#include <vector>

#include <QWidget>

#include "app/shell/childframes/rulers/ruler_scale.h"
#include "app/shell/dialogs/window_units.h"
#include "app/views/base_view.h"

namespace veyra::app {
class DesignView;
}

namespace veyra::app::rulers {

class CRulerPopup;

class CRulerView : public QWidget {
 public:
  static constexpr int kThickness = 17;
  static constexpr int kNoMarker = -1000000000;

  explicit CRulerView(QWidget* parent = nullptr);
  ~CRulerView() override;

  // 1 horizontal (x axis), 0 vertical (y axis).
  void SetOrientation(int orientation);
  bool horizontal() const { return m_inOrientation == 1; }
  void setImageView(DesignView* view);
  // The view's ruler hints.
  void OnUpdate(views::RulerHint hint, int value);

  // What the last drawing put on the ruler.
  const std::vector<RulerTick>& drawnTicks() const { return ticks_; }
  const std::vector<int>& drawnGridLines() const { return gridMarks_; }
  int markerPos() const { return m_inMarkerPos; }
  int startFP() const { return m_inStartFP; }
  CRulerPopup* valuePopup() const { return m_pValuePopup; }
  // Pixels per unit along the axis and view pixels per file pixel.
  double pixelsPerUnit(double* viewZoom) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void redraw();
  void drawTicks(QPainter& p, const QRect& r);
  void drawGridLines(QPainter& p, const QRect& r);
  QRect drawingRect() const;
  int device(double logical) const;
  int filePosAt(QPoint client) const;
  int axisLength() const;
  bool gridShown() const;
  std::vector<int> gridLines() const;
  int findGridLine(int pos) const;
  void addGridLine(int pos);
  void moveGridLine(int pos, int index);
  void removeGridLine(int index);
  void showPopup(QPoint client, int value);
  void refreshCursor();
  void activateImageView();

  int m_inOrientation = 1;
  DesignView* m_pImageView = nullptr;
  int m_inStartFP = 0;
  int m_inMarkerPos = kNoMarker;
  int m_inGridPosFP = 0;
  std::unique_ptr<shelldialogs::WindowUnits> m_pUnitProxy;
  QPoint m_ptPress{-1, -1};
  CRulerPopup* m_pValuePopup = nullptr;
  int m_inGridIndex = -1;
  bool m_boSizeCursor = false;
  QImage cache_;
  std::vector<RulerTick> ticks_;
  std::vector<int> gridMarks_;
};

}  // namespace veyra::app::rulers
