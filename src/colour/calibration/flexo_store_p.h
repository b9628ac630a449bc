#pragma once
// The flexo material tables as the store's operations read them.
#include <QString>
#include <vector>

#include "flexo_interpolation_p.h"
#include "record_set_p.h"

namespace veyra::calibration::flexo {

// The stored text of a curve: decimal values, single commas, none after the last.
QString curveText(const unsigned short* values, unsigned int count);
// A stored text cut with SplitStringToArray; each piece's leading integer, its low 16 bits.
std::vector<unsigned short> curveOfText(const QString& text);

// The material's id; -1 for a name no material has. The first of several, by id.
int materialId(RecordSet& rs, const QString& name);
// The curves of the material in the interpolation's order (speed, circumference,
// resolution, then id), with their values.
std::vector<StoredCurve> storedCurves(RecordSet& rs, int material);
// The values of the curve; nothing for a curve without a values row.
bool storedValues(RecordSet& rs, int curve, std::vector<unsigned short>* values);

// The half-widths of a tolerance band in percent of each value, bounds included; the
// curves of the material inside it, in the database's order.
std::vector<int> curvesInBand(RecordSet& rs, int material, double speed, double speedTolerance, double circumference,
                              double circumferenceTolerance, double resolution, double resolutionTolerance);

}  // namespace veyra::calibration::flexo
