/*
 * Holds the calibration's patches in a list model and draws them as colour boxes and values. The
 * model gives the view little more than the number of rows; the delegate reaches past it to the
 * patch records and paints each entry from them. A changed Lab goes through setLab, whose
 * dataChanged makes the view paint that entry again. Replacing the whole list resets the model and
 * with it the selection.
 */
#include "patch_list.h"

#include <QPainter>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::print::printer_calibration {

void PatchModel::setPatches(PatchList patches) {
  beginResetModel();
  patches_ = std::move(patches);
  endResetModel();
}

void PatchModel::setLab(int index, const std::array<float, 3>& lab) {
  if (index < 0 || std::size_t(index) >= patches_.size()) return;
  patches_[std::size_t(index)].lab = lab;
  const QModelIndex at = this->index(index);
  emit dataChanged(at, at);
}

int PatchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(patches_.size()); }

// The entries carry no text: the delegate draws them from the records.
QVariant PatchModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::AccessibleTextRole && index.isValid()) return patches_[std::size_t(index.row())].name;
  return {};
}

// A channel of 260.7 is drawn as 4 and one of -1 as 255, so QColor gets values from 0 to 255.
QColor MeasuredColour(const std::array<float, 3>& lab) {
  try {
    float xyz[3] = {}, rgb[3] = {};
    LabToXYZ(lab.data(), xyz);
    XYZToRGB(xyz, rgb);
    // Truncated, and the low 8 bits taken, as the list has always drawn it.
    return QColor(int(rgb[0]) & 0xFF, int(rgb[1]) & 0xFF, int(rgb[2]) & 0xFF);
  } catch (...) {
    return QColor(128, 128, 128);
  }
}

// Null for a model other than PatchModel or a row past its list; paint then draws nothing. The
// pointer reaches into the model's own list, so it holds only until the patches are replaced.
const CalibrationPatch* PatchDelegate::patchOf(const QModelIndex& index) const {
  const auto* model = dynamic_cast<const PatchModel*>(index.model());
  if (!model || index.row() < 0 || std::size_t(index.row()) >= model->patches().size()) return nullptr;
  return &model->patches()[std::size_t(index.row())];
}

QSize PatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), kEntryHeight};
}

void PatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const CalibrationPatch* patch = patchOf(index);
  if (!patch) return;
  const QRect r = option.rect;
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(r, selected ? QColor(255, 255, 200) : QColor(Qt::white));
  if (!patch->hasInks())
    painter->fillRect(QRect(QPoint(r.left() + 3, r.top() + 3), QPoint(r.left() + 50 - 1, r.bottom() + 1 - 3 - 1)),
                      QColor(int(patch->rgb[0]), int(patch->rgb[1]), int(patch->rgb[2])));
  // QRect counts both corners as inside, hence the extra -1. In a 50-pixel entry the outer box
  // covers rows 3 to 46 and this one rows 13 to 36, which leaves a 10-pixel frame of the device
  // colour.
  painter->fillRect(QRect(QPoint(r.left() + 13, r.top() + 13), QPoint(r.left() + 40 - 1, r.bottom() + 1 - 13 - 1)),
                    MeasuredColour(patch->lab));
  painter->setPen(Qt::black);
  painter->setFont(option.font);
  const QFontMetrics metrics(option.font);
  const int textHeight = metrics.height();
  // drawText places the baseline, so the ascent is added to the wanted top edge.
  painter->drawText(QPoint(r.left() + 55, r.top() + r.height() / 2 - textHeight / 2 + metrics.ascent()), patch->name);
  const QString lab = QString::asprintf("L: %.2f  a: %.2f  b: %.2f", patch->lab[0], patch->lab[1], patch->lab[2]);
  const auto& k = patch->inks;
  const QString device = patch->hasInks() ? QString::asprintf("K=%d, C=%d, M=%d, Y=%d, S=%d, T=%d, U=%d, V=%d", k[0],
                                                              k[1], k[2], k[3], k[4], k[5], k[6], k[7])
                                          : QString::asprintf("R: %3d  G: %3d  B: %3d", int(patch->rgb[0]),
                                                              int(patch->rgb[1]), int(patch->rgb[2]));
  // Both value lines are centred here: the entry's middle, moved right by the name's width and 13
  // pixels, so that a longer name pushes them aside.
  const int centre = r.left() + r.width() / 2 + metrics.horizontalAdvance(patch->name) + 13;
  for (const auto& [text, top] : {std::pair{lab, r.top() + 10}, std::pair{device, r.top() + textHeight + 13}}) {
    const int w = metrics.horizontalAdvance(text);
    painter->drawText(QPoint(centre - w / 2, top + metrics.ascent()), text);
  }
  painter->setPen(QColor(0xC0, 0xC0, 0xC0));
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter->restore();
}

PatchListView::PatchListView(PatchModel* model, QWidget* parent) : QListView(parent) {
  setObjectName(QString::number(kId));
  setModel(model);
  // The view does not own its delegate; the parent deletes it.
  setItemDelegate(new PatchDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int PatchListView::selectedPatch() const {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// An index out of range is ignored, so selecting entry 0 of an empty list does nothing.
void PatchListView::selectPatch(int index) {
  if (index < 0 || index >= model()->rowCount()) return;
  const QModelIndex at = model()->index(index, 0);
  setCurrentIndex(at);
  selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
  scrollTo(at);
}

void PatchListView::resizeEvent(QResizeEvent* e) {
  QListView::resizeEvent(e);
  // The value lines stand relative to the entry's width, so a new width moves them in every entry.
  viewport()->update();
}

}  // namespace veyra::print::printer_calibration
