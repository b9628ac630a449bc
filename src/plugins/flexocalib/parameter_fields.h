#pragma once
// The three fields that name a depth curve, set up alike wherever they stand (the window, the
// curve parameter dialog, the engraving curve export): the cut speed (0 … 25 m/s, two
// decimals), the resolution X (5 … 1000 in resolution mode) and the circumference in
// millimetres with the settings' default screen circumferences in its menu.
#include "flexo_curve.h"
#include "material_store.h"

class QWidget;

namespace veyra::widgets {
class CVeyraEdit;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}
namespace veyra::controls::unit_edit {
class CRavelbyCtrl;
}

namespace veyra::flexocalib {

using controls::unit_edit::CRavelbyCtrl;
using controls::unitproxy::CFloatField;
using widgets::CVeyraEdit;

inline constexpr double kMaxSpeed = 25.0;
inline constexpr double kMinResolution = 5.0, kMaxResolution = 1000.0;
inline constexpr double kThicknessTop = 30.0;            // mm
inline constexpr unsigned long kLabelColour = 0xFF0000;  // the graph labels' blue

struct ParameterFields {
  CVeyraEdit* speed = nullptr;
  CFloatField* resolution = nullptr;
  CRavelbyCtrl* circumference = nullptr;

  // Made as children of parent, named by their control ids.
  static ParameterFields make(QWidget* parent, int speedId, int resolutionId, int circumferenceId);
  // Ranges, menus and values; the settings' circumferences when a settings store is published.
  void setUp(const CurveParameters& p) const;
  void show(const CurveParameters& p) const;
  CurveParameters values() const;
};

// A decimal numeric edit of its range and decimals.
void setUpDecimalEdit(CVeyraEdit* edit, double min, double max, int decimals, double value);
void setUpIntegerEdit(CVeyraEdit* edit, int min, int max, int value);
double valueOf(CFloatField* field);
double millimetresOf(CRavelbyCtrl* field);

}  // namespace veyra::flexocalib
