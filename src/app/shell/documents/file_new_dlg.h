#pragma once
// The new-file dialog: size, resolutions, repeat drop, name, colour and the four choices of
// a new design. Our own form; the document takes only its values. Until the user chooses a
// colour it follows the kind: white for a picture, black for the first screen (so that what
// is drawn shows on the white ground).
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "framework/interfaces/drop_kind.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace veyra::app {

struct NewFileValues {
  unsigned int width = 1000;  // pixels
  unsigned int height = 1000;
  double resX = 10.0;  // pixels per millimetre
  double resY = 10.0;
  double drop = 0.0;  // millimetres
  QString fileName;   // the full path of the design file
  _EDropKind dropKind = DropKind_Side;
  // The colour, CIE XYZ (white Y = 100): the picture's of a picture design, the first
  // screen's of a design of screens; with its colour-book entry and property.
  std::array<float, 3> xyz{95.047f, 100.0f, 108.883f};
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
  // The colour button's choice (display RGB, red in the low byte), as its colour dialog gives it.
  void chooseColour(unsigned int rgb);

 private:
  bool makesScreen() const;
  unsigned int shownColour() const;
  void showColour();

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
  QToolButton* colour_;
  std::optional<unsigned int> chosen_;
};

}  // namespace veyra::app
