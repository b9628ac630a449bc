#pragma once
// The page bar of the colour block view (child 102, 20 pixels high): a strip of the whole
// list in miniature with a triangular marker and two arrow buttons, or a scroll bar, and the
// page number in a 50-pixel field at its right. Its position is the first column shown.
#include <QWidget>

class QScrollBar;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::controls::colour_blocks {

class CTessalyCtrl;
struct TessalyGrid;

class CBPageBarWnd : public QWidget {
 public:
  CBPageBarWnd(CTessalyCtrl* control, TessalyGrid* grid);

  // The control's notifications.
  void coloursChanged();  // added or changed
  void totalColumnsChanged();
  void rowsChanged();
  void columnsChanged();
  // The page typed into the field, committed with Enter.
  void goToEditPage();
  void showColorSlider(bool on);
  void goToPage(long n);
  void scrollToBlock(long b);

  int first() const { return first_; }
  int marker() const { return marker_; }
  bool sliderShown() const { return slider_; }
  QScrollBar* scrollBar() const { return scrollBar_; }
  widgets::CVeyraEdit* pageEdit() const { return edit_; }
  void paintAll(QImage& image);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int perPage() const;
  int total() const;
  long count() const;
  void setPageRange();
  void showPageOf();
  void updateScrollBar();
  void updateMarker();
  void tellBrowser();
  void step(int by, bool toLastPageStart);
  void followMarker(int x);
  bool inLeftButton(QPoint pt) const;
  bool inRightButton(QPoint pt) const;

  CTessalyCtrl* control_;
  TessalyGrid* grid_;
  bool slider_ = true;
  int marker_ = 20;
  bool leftPressed_ = false, rightPressed_ = false;
  int first_ = 0;
  bool updating_ = false;
  QScrollBar* scrollBar_ = nullptr;
  widgets::CVeyraEdit* edit_ = nullptr;
};

}  // namespace veyra::controls::colour_blocks
