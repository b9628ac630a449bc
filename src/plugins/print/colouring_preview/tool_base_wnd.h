#pragma once
// The control's tool window: a plain window in the button face that carries the tool panel
// in its lower part, leaving a band of 150 pixels free at its top. The panel is 260 pixels
// wide until the window's first size change, and as wide as the window from then on.
#include <QWidget>

namespace veyra::print::colouring_preview {

class CObjectToolPanel;

class CToolBaseWnd : public QWidget {
 public:
  static constexpr int kBand = 150;
  static constexpr int kFirstWidth = 260;

  // The panel is made with the window and lives as long as it.
  explicit CToolBaseWnd(QWidget* parent = nullptr);

  CObjectToolPanel* ToolDialog() const { return dialog_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  CObjectToolPanel* dialog_;
};

}  // namespace veyra::print::colouring_preview
