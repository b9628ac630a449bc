#pragma once
// The pop-up of a summary mask's sub-masks: a frameless tool window beside the mask element's
// summary button, up to ten rows of 25 pixels. A click on a row toggles its highlight; each
// row's button cycles the row's kind 1 → 2 → 3 → 1. It tells nobody: the rows are its own.
#include <QWidget>
#include <vector>

class QToolButton;

namespace veyra::controls::veilstone {

struct SubMaskRow {
  QString name;
  bool selected = false;
  int kind = 1;
  QRect row, button;
  QToolButton* widget = nullptr;
};

class CSubMaskPopup : public QWidget {
 public:
  static constexpr int kRowHeight = 25, kMargin = 10, kMaxRows = 10;
  // The width of the old template's 137 dialog units in its 8-point font.
  static constexpr int kWidth = 206;

  explicit CSubMaskPopup(QWidget* owner);

  // With fewer than ten rows: one more, and the window grows.
  void appendRow(const QString& name, int kind);
  int rowCount() const { return int(rows_.size()); }
  const SubMaskRow& row(int i) const { return rows_[std::size_t(i)]; }
  // Where the window goes (its size follows the rows).
  void placeAt(QPoint topLeft);
  // The picture of a kind (20 × 20).
  static QPixmap kindPicture(int kind);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void addRow(const QString& name, int kind);
  void cycle(int i);
  void fit();

  QWidget* owner_;
  std::vector<SubMaskRow> rows_;
  QPoint place_;
};

}  // namespace veyra::controls::veilstone
