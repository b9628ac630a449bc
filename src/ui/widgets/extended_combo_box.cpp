/*
 * Keeps each entry's enabled flag in line with the availability mark in its item data. The model's
 * signals for changed data and new rows lead to followMarks(), so a mark written with
 * setItemData() works like one set through SetAvailable(). Plain arrow keys and the wheel go
 * through step(), which passes over unavailable entries.
 */
#include "extended_combo_box.h"

#include <QKeyEvent>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace veyra::widgets {

CExtendedComboBox::CExtendedComboBox(QWidget* parent) : QComboBox(parent) {
  // Both connections belong to the model the box has at construction.
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { followMarks(from.row(), to.row()); });
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { followMarks(first, last); });
}

int CExtendedComboBox::AddEntry(const QString& text, bool available) {
  addItem(text, available ? 1 : 0);
  return count() - 1;
}

void CExtendedComboBox::SetAvailable(int index, bool available) {
  if (index >= 0 && index < count()) setItemData(index, available ? 1 : 0);
}

bool CExtendedComboBox::IsAvailable(int index) const {
  if (index < 0 || index >= count()) return false;
  const QVariant mark = itemData(index);
  // An entry added without a mark counts as available, as a plain combo box's would.
  return !mark.isValid() || mark.toInt() != 0;
}

void CExtendedComboBox::SetAllAvailable() {
  for (int i = 0; i < count(); ++i) SetAvailable(i, true);
}

void CExtendedComboBox::followMarks(int first, int last) {
  auto* items = qobject_cast<QStandardItemModel*>(model());
  // Only a QStandardItemModel has items to enable; entries of another model keep their flags.
  if (!items) return;
  for (int row = std::max(first, 0); row <= last && row < items->rowCount(); ++row) {
    QStandardItem* item = items->item(row);
    if (!item) continue;
    const bool available = IsAvailable(row);
    // Setting the flags changes the data again: only when they differ, so this ends.
    if (item->isEnabled() != available) item->setEnabled(available);
  }
}

void CExtendedComboBox::step(int direction) {
  // With marks 1, 0, 1 a step down from entry 0 lands on 2. Without a selection the index is -1,
  // so a step down starts at 0 and a step up does nothing.
  for (int i = currentIndex() + direction; i >= 0 && i < count(); i += direction) {
    if (IsAvailable(i)) {
      setCurrentIndex(i);
      // setCurrentIndex() does not send activated(), which listeners expect when the user chooses.
      emit activated(i);
      return;
    }
  }
}

void CExtendedComboBox::keyPressEvent(QKeyEvent* e) {
  if (isEditable() || !(e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) || e->modifiers() != Qt::NoModifier) {
    QComboBox::keyPressEvent(e);
    return;
  }
  step(e->key() == Qt::Key_Down ? 1 : -1);
  e->accept();
}

void CExtendedComboBox::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0 || isEditable()) {
    QComboBox::wheelEvent(e);
    return;
  }
  // A positive delta moves towards the first entry; one event moves one available entry, however
  // large the delta.
  step(delta < 0 ? 1 : -1);
  e->accept();
}

}  // namespace veyra::widgets
