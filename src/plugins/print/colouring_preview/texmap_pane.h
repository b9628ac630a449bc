#pragma once
// The texture-map pane: the scene's first list (216) and second list (217), apply at once
// (243) and Apply (210). Its notice (1818) is queued: the control applies it after the
// pane's handler returned.
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace veyra::print::colouring_preview {

class CTexMapPropSheet : public QWidget {
 public:
  explicit CTexMapPropSheet(QWidget* parent = nullptr);

  QComboBox* second = nullptr;  // 217
  QComboBox* first = nullptr;   // 216
  int autoApply = 1;            // 243
  int firstIndex = -1;
  int secondIndex = -1;

  void SetNotify(std::function<void(CTexMapPropSheet*)> notify) { notify_ = std::move(notify); }
  // Reads the controls into the values above.
  void ReadBack();
  void Apply();

 private:
  void changed();

  QCheckBox* auto_ = nullptr;
  QPushButton* apply_ = nullptr;
  std::function<void(CTexMapPropSheet*)> notify_;
};

}  // namespace veyra::print::colouring_preview
