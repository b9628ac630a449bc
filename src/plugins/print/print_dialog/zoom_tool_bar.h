#pragma once
// The print dialog's tool bar: the preview and settings commands, zoom out, the zoom combo
// and zoom in, Start and the colouring control's fetch commands. The bar keeps the preview's
// zoom in percent: a fixed list while a simulation device is active, else a free list with
// typed values from 2.5 %. A confirmed zoom is told with zoomChanged() (the whole number).
#include <QComboBox>
#include <QToolBar>

#include <array>

class QAction;

namespace veyra::print {

// The zoom combo: Return released in it is told with returnReleased().
class CZoomCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CZoomCombo(QWidget* parent = nullptr);
 signals:
  void returnReleased();

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
};

class CZoomToolBar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr std::array<double, 9> kFixed = {12.5, 14.3, 16.6, 20.0, 25.0, 33.3, 50.0, 100.0, 200.0};
  static constexpr std::array<double, 6> kFree = {10.0, 25.0, 50.0, 75.0, 100.0, 200.0};

  explicit CZoomToolBar(QWidget* parent = nullptr);

  double GetZoom() const { return zoom_; }
  void SetZoom(double percent);
  void UseFixedList();
  void UseFreeList();
  bool fixedMode() const { return fixed_; }
  void ZoomIn();
  void ZoomOut();
  // Reads the combo's text (the selected entry or the typed one) as the zoom.
  void ReadCombo();

  // The entry of the fixed list nearest to a value (the upper one of two equally near);
  // 200 from 200 on, 12.5 up to 12.5.
  static double SnapToFixed(double percent);
  // A typed value of the free list: at least 2.5.
  static double LimitFree(double percent);
  // The combo's text of a zoom: one decimal with a fraction, none without, then "%".
  static QString ZoomText(double percent);

  CZoomCombo* combo() const { return combo_; }
  // The bar's action of a command id (32771, 32772, 32774, 32775, 32776, 4036, 32779 ...).
  QAction* action(int id) const;
  // The tip the command was made with, before any reason for its grey was added.
  QString tipOf(int id) const;

 signals:
  void zoomChanged(int percent);  // 1124
  void comboConfirmed();          // 1687

 private:
  void addCommand(int id, const QString& text);
  void show();

  double zoom_ = 25.0;
  bool fixed_ = false;
  CZoomCombo* combo_;
};

}  // namespace veyra::print
