#pragma once
// A length field: the value is kept in millimetres and shown in the unit of the settings'
// GetUnit (pixels at the field's resolution, millimetres or inches). changed() tells a
// user's edit, never a value set by the program. Tool windows that count in design pixels
// use the pixel face (SetFp, GetFp and the pixel bounds), which the resolution converts.
#include <QWidget>

#include "framework/interfaces/general_settings.h"

class QDoubleSpinBox;

namespace veyra::fields {

class CDimensionField : public QWidget {
  Q_OBJECT
 public:
  // unit: the shown unit; the settings' one when not given.
  explicit CDimensionField(QWidget* parent = nullptr);
  CDimensionField(_ELengthUnit unit, QWidget* parent = nullptr);

  // Pixels per millimetre; 0 or less is taken as 1.
  void SetRes(double pixelsPerMm);
  void SetMm(double mm);
  double GetMm() const { return mm_; }
  void SetDisabled(bool disabled);
  _ELengthUnit unit() const { return unit_; }
  // The shown unit changed (the user's unit setting); the kept value stays.
  void SetUnit(_ELengthUnit unit);

  // Design pixels: the value rounded to whole pixels; the bounds hold what the user types
  // and what the program sets.
  void SetFp(double pixels);
  int GetFp() const;
  void SetMinFP(double pixels);
  void SetMaxFP(double pixels);
  double res() const { return res_; }
  QDoubleSpinBox* editor() const { return edit_; }

 signals:
  void changed();

 private:
  void display();
  void edited(double shown);
  double factor() const;
  double bounded(double mm) const;

  _ELengthUnit unit_;
  double res_ = 1.0;
  double mm_ = 0.0;
  double minPx_, maxPx_;
  QDoubleSpinBox* edit_;
};

}  // namespace veyra::fields
