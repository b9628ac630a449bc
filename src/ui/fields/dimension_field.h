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

  // Bounds in millimetres, kept apart from the pixel ones so that a new resolution moves
  // neither; both hold. A lowered maximum lowers the kept value at once.
  void SetMinMM(double mm);
  void SetMaxMM(double mm);
  double minMm() const;
  double maxMm() const;
  // Round mode 0 keeps the value as set; any other keeps it at the shown decimals.
  void SetRoundMode(short mode);
  // Off: a field of the pixel unit shows millimetres (a value with no design behind it).
  void EnableFPMode(bool on);

 signals:
  void changed();

 private:
  void display();
  void edited(double shown);
  double factor() const;
  double bounded(double mm) const;
  double rounded(double mm) const;
  _ELengthUnit shownUnit() const;

  _ELengthUnit unit_;
  double res_ = 1.0;
  double mm_ = 0.0;
  double minPx_, maxPx_;
  double minMm_, maxMm_;
  short roundMode_ = 0;
  bool fpMode_ = true;
  QDoubleSpinBox* edit_;
};

}  // namespace veyra::fields
