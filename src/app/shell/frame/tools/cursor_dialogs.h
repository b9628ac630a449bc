#pragma once
// The frame's two paint-cursor windows, modeless tool windows of the frame: the
// cursor-selection dialog (21046) lists the predefined cursor file's categories and cursors
// and makes the chosen one the process's brush; the cursor dialog (21065), for a program
// without predefined cursors, sets the brush's diameter and roundness.
#include <QDialog>

#include "platform/com_ptr.h"

class QComboBox;
class QListWidget;
class QSpinBox;
struct IPreDefCursor;

namespace veyra::shell {

class CSelectCursorDialog : public QDialog {
 public:
  static constexpr int kTemplate = 21046;
  // Loads the store from the file (throws CVeyraException when it cannot be read).
  CSelectCursorDialog(const QString& cursorFile, QWidget* parent);

  // The arrow keys of a view: true when the choice moved (the brush follows).
  bool SetPreviousCursor();
  bool SetNextCursor();
  bool SetNextCategory();
  bool SetPreviousCategory();
  int category() const;
  int cursor() const;

 private:
  void fillCursors();
  void apply();
  bool select(int category, int cursor);

  ComPtr<IPreDefCursor> store_;
  QComboBox* categories_ = nullptr;
  QListWidget* cursors_ = nullptr;
};

class CCursorDialog : public QDialog {
 public:
  static constexpr int kTemplate = 21065;
  explicit CCursorDialog(QWidget* parent);

 private:
  void apply();

  QSpinBox* diameter_ = nullptr;
  QSpinBox* roundness_ = nullptr;
};

}  // namespace veyra::shell
