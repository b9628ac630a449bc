#pragma once
// The patch list of the printer calibration dialog: one 50-pixel entry a patch, its device
// colour in a box, its measured colour in a smaller box inside, its name and its values.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "calibration_patches.h"

namespace veyra::print::printer_calibration {

class PatchModel final : public QAbstractListModel {
 public:
  explicit PatchModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  void setPatches(PatchList patches);
  const PatchList& patches() const { return patches_; }
  // Changes one patch's Lab and redraws it.
  void setLab(int index, const std::array<float, 3>& lab);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  PatchList patches_;
};

class PatchDelegate final : public QStyledItemDelegate {
 public:
  static constexpr int kEntryHeight = 50;
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const CalibrationPatch* patchOf(const QModelIndex& index) const;
};

// The list (control 21107): single selection, uniform entries, redrawn whole when resized.
class PatchListView final : public QListView {
 public:
  static constexpr int kId = 21107;
  explicit PatchListView(PatchModel* model, QWidget* parent = nullptr);
  // The selected entry, -1 with none.
  int selectedPatch() const;
  void selectPatch(int index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

// The screen colour of a measured Lab (through the display transforms); grey when the
// colour library cannot convert it.
QColor MeasuredColour(const std::array<float, 3>& lab);

}  // namespace veyra::print::printer_calibration
