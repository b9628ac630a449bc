#pragma once
// A combo box whose entries carry an availability mark in their item data (Qt::UserRole):
// 1 available, 0 shown greyed and not selectable by the user. The program still selects any
// entry it likes (a stored value that the device no longer offers stays visible).
//
//   combo->addItem(tr("Finite"), 1);
//   combo->SetAvailable(0, false);   // or combo->setItemData(0, 0)
//   combo->SetCurSel(1);
#include <QComboBox>

namespace veyra::widgets {

class CExtendedComboBox : public QComboBox {
 public:
  explicit CExtendedComboBox(QWidget* parent = nullptr);

  // Appends an entry with its mark; answers its index.
  int AddEntry(const QString& text, bool available = true);
  void SetAvailable(int index, bool available);
  bool IsAvailable(int index) const;
  void SetAllAvailable();
  // -1 clears the selection.
  void SetCurSel(int index) { setCurrentIndex(index); }
  int GetCurSel() const { return currentIndex(); }

 protected:
  // Wheel and arrow keys walk past unavailable entries instead of landing on them.
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // The entries' enabled flag follows their mark, whoever wrote it.
  void followMarks(int first, int last);
  void step(int direction);
};

}  // namespace veyra::widgets
