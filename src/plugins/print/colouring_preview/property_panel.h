#pragma once
// The lower part of the tool panel: a title strip and, stacked at one place below it, the
// three property panes (text, colouring, texture map). The control shows the pane of the
// current object's kind and fills it; a pane's values go up through its notify call.
#include <QWidget>

class QScrollArea;

namespace veyra::print::colouring_preview {

class CTextPropSheet;
class CTexMapPropSheet;
class CVaritintPropSheet;

// The panel's title on the palette's highlight colour, in the application font, bold, 10 pt.
class CTitleStrip : public QWidget {
 public:
  explicit CTitleStrip(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  QString Title() const { return windowTitle(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class CObjectPropertyPanel : public QWidget {
 public:
  static constexpr int kStripHeight = 20;
  static constexpr int kPaneTop = 25;

  explicit CObjectPropertyPanel(QWidget* parent = nullptr);

  CTitleStrip* TitleStrip() const { return title_; }
  CTextPropSheet* TextPane() const { return text_; }
  CVaritintPropSheet* VaritintPane() const { return varitint_; }
  CTexMapPropSheet* TexMapPane() const { return texMap_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void place(int width, int height);

  CTitleStrip* title_;
  // The panes one below the other (one shows at a time), scrolled when the window is low.
  QScrollArea* scroller_;
  CTextPropSheet* text_;
  CVaritintPropSheet* varitint_;
  CTexMapPropSheet* texMap_;
};

}  // namespace veyra::print::colouring_preview
