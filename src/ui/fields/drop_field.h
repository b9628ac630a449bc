#pragma once
// The drop of a design's repeat: its kind (none, side, head), the amount in millimetres, and
// a sketch of 2 x 2 repeats laid out with it. The amount runs from 0 to the edge it is
// measured along (the height for a side drop, the width for a head drop). The members are
// those a command's dialog calls; dropChanged() tells a user's change only.
#include <QWidget>

#include "framework/interfaces/drop_kind.h"

class QButtonGroup;
class QDoubleSpinBox;

namespace veyra::fields {

class CDropSketch;

class CDropField : public QWidget {
  Q_OBJECT
 public:
  explicit CDropField(QWidget* parent = nullptr);

  // Pixels per millimetre across and along the design; 0 or less is taken as 1.
  void SetResX(double pixelsPerMm);
  void SetResY(double pixelsPerMm);
  // The design's size in pixels; answers it.
  long SetWidthPixel(long width);
  long SetHeightPixel(long height);
  void SetDropKind(short kind);
  short GetDropKind() const { return kind_; }
  // The drop of one repeat in pixels, shown in millimetres.
  void SetDropPixel(long drop);
  // The drop as the user typed it (or as the last SetDropPixel showed it).
  double GetDropmm() const { return dropMm_; }
  // Whether the dialog is to show no drop: this field never asks for that.
  short IsDropReset() const { return 0; }

  QDoubleSpinBox* dropEditor() const { return drop_; }
  QButtonGroup* kindButtons() const { return kinds_; }

 signals:
  void dropChanged();

 private:
  double edgeMm() const;
  double alongRes() const;
  void refresh();
  void userKind(int kind);
  void userDrop(double mm);

  double resX_ = 1.0, resY_ = 1.0;
  long width_ = 0, height_ = 0;
  short kind_ = DropKind_None;
  double dropMm_ = 0.0;
  QButtonGroup* kinds_;
  QDoubleSpinBox* drop_;
  CDropSketch* sketch_;
};

}  // namespace veyra::fields
