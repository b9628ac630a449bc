#pragma once
// What a design holds under the cursor, row by row for the density information window: every
// shown screen and picture of the current package with its coverage and raw value, or its dot
// coverage and diameter in the dot-size display, at one position or averaged over a shape
// paint cursor. Reads the design and the view's pipeline; writes only the design's
// eye-dropper position.
#include <QString>
#include <vector>

#include "app/shell/dialogs/cursor_probe.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/model_positions.h"

struct IPattern;
struct IRenderPipeline;
struct IArea;

namespace veyra::app::shelldialogs {

struct DensityRow {
  QString name, coverage, value;
};

using DensityQuery = CursorQuery;

struct DensityReading {
  _EDisplayMode mode = DisplayMode_Density;
  std::vector<DensityRow> rows;
};

// Throws the failing component's error; out of memory is error 1, anything else error 3.
DensityReading readDensity(const DensityQuery& q);

// The unit of the dot diameters: inch, or millimetres for the other units.
QString lengthUnitText(_ELengthUnit unit);

// The rule that spreads n columns over a width: column i gets ((i+1)·W) div n − (i·W) div n.
int spreadColumn(int width, int columns, int i);

}  // namespace veyra::app::shelldialogs
