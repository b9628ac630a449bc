#pragma once
// The new-file dialog: size, resolutions, repeat drop, name, background and the four
// choices of a new design. Our own form; the document takes only its values.
#include <QDialog>
#include <QString>
#include <array>

#include "framework/interfaces/drop_kind.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace veyra::app {

struct NewFileValues {
  unsigned int width = 1000;  // pixels
  unsigned int height = 1000;
  double resX = 10.0;  // pixels per millimetre
  double resY = 10.0;
  double drop = 0.0;  // millimetres
  QString fileName;   // the full path of the design file
  _EDropKind dropKind = DropKind_Side;
  std::array<float, 3> xyz{0.9505f, 1.0f, 1.089f};  // background, CIE XYZ (white)
  QString colorName, colorBookName;
  int colorProperty = 0;
  bool virtualModels = false;
  bool withColor = false;
  bool noHalftone = false;
  bool levels256 = false;
};

class CFileNewDlg : public QDialog {
 public:
  // designDir is where a name without a folder goes.
  explicit CFileNewDlg(QString designDir, QWidget* parent = nullptr);
  NewFileValues values() const;
  // OK: a name that an existing file has is taken only when the user agrees to replace it.
  void accept() override;

 private:
  QString designDir_;
  QSpinBox* width_;
  QSpinBox* height_;
  QDoubleSpinBox* resX_;
  QDoubleSpinBox* resY_;
  QDoubleSpinBox* drop_;
  QLineEdit* name_;
  QCheckBox* virtual_;
  QCheckBox* withColor_;
  QCheckBox* noHalftone_;
  QCheckBox* levels256_;
};

}  // namespace veyra::app
