#pragma once
// The small window beside the mouse that shows where the grid line being placed lies, in
// the current length unit.
#include <QWidget>

#include "app/shell/dialogs/window_units.h"

namespace veyra::app::rulers {

// A menu entry's label: the command's text after its status prompt.
QString menuLabel(int command);

class CRulerPopup : public QWidget {
 public:
  // res: pixels per millimetre along the ruler's axis.
  CRulerPopup(double res, QWidget* owner);
  void setResolution(double res) { m_dbRes = res; }
  // File pixels; redrawn at once.
  void SetValue(int value);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void readUnit();

  shelldialogs::WindowUnits m_pUnitProxy;
  _ELengthUnit m_inLengthUnit = LengthUnit_mm;
  QString m_bstrUnitText;
  double m_dbRes = 1.0;
  int m_inValue = 0;
};

}  // namespace veyra::app::rulers
