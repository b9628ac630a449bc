// The flexo material tables: curve texts, materials by name and the curves of a material.
#include "flexo_store_p.h"

#include "exchange_record_p.h"
#include "framework/split_string.h"

namespace veyra::calibration::flexo {

// Turns curve values into comma-separated text and back, and looks up materials and their curves
// through a record set the caller passes in. Each query opens that set, reads it and closes it
// before returning, so the calls can follow one another but must not be given a set that is still
// being read. A name is first resolved to a material id, by which storedCurves and curvesInBand
// select rows of material_speed_list; the values come from material_graph_values by curve id.
QString curveText(const unsigned short* values, unsigned int count) {
  QString text;
  // Six characters a value cover the longest case, the five digits of 65535 and a comma, so the
  // text does not have to grow.
  text.reserve(static_cast<qsizetype>(count) * 6);
  for (unsigned int i = 0; i < count; ++i) {
    if (i > 0) text += u',';
    text += QString::number(values[i]);
  }
  return text;
}

std::vector<unsigned short> curveOfText(const QString& text) {
  QStringList pieces;
  SplitStringToArray(text, u',', &pieces);
  std::vector<unsigned short> values;
  values.reserve(static_cast<std::size_t>(pieces.size()));
  // The mask wraps instead of clamping: a piece reading 65537 becomes 1.
  for (const QString& p : pieces) values.push_back(static_cast<unsigned short>(leadingInteger(p) & 0xffff));
  return values;
}

int materialId(RecordSet& rs, const QString& name) {
  rs.open(QStringLiteral("SELECT material_id FROM material_list WHERE material_name = ? ORDER BY material_id"), {name});
  const int id = rs.isEOF() ? -1 : asInt(rs.field("material_id"));
  rs.close();
  return id;
}

bool storedValues(RecordSet& rs, int curve, std::vector<unsigned short>* values) {
  rs.open(QStringLiteral("SELECT graph_values FROM material_graph_values WHERE material_curve_id = ?"), {curve});
  const bool present = !rs.isEOF();
  if (present) {
    // A row whose text is NULL still counts as present; only a missing row gives false.
    const QVariant text = rs.field("graph_values");
    *values = curveOfText(text.isNull() ? QString(QLatin1String("")) : text.toString());
  } else {
    values->clear();
  }
  rs.close();
  return present;
}

std::vector<StoredCurve> storedCurves(RecordSet& rs, int material) {
  std::vector<StoredCurve> curves;
  rs.open(QStringLiteral("SELECT material_curve_id, material_cutspeed, material_circumference, material_resx FROM "
                         "material_speed_list WHERE material_id = ? ORDER BY material_cutspeed, "
                         "material_circumference, material_resx, material_curve_id"),
          {material}, true);
  for (; !rs.isEOF(); rs.moveNext()) {
    StoredCurve c;
    c.id = asInt(rs.field("material_curve_id"));
    c.at = {rs.field("material_cutspeed").toDouble(), rs.field("material_circumference").toDouble(),
            rs.field("material_resx").toDouble()};
    curves.push_back(std::move(c));
  }
  rs.close();
  // Values are read after the list is closed, because storedValues opens the same record set and
  // would break the loop above.
  for (StoredCurve& c : curves) c.hasValues = storedValues(rs, c.id, &c.values);
  return curves;
}

std::vector<int> curvesInBand(RecordSet& rs, int material, double speed, double speedTolerance, double circumference,
                              double circumferenceTolerance, double resolution, double resolutionTolerance) {
  // A tolerance of 5 on a speed of 200 gives ds = 10, a band from 190 to 210; a tolerance of 0
  // demands equality.
  const double ds = speed * speedTolerance * 0.01, dc = circumference * circumferenceTolerance * 0.01,
               dr = resolution * resolutionTolerance * 0.01;
  rs.open(QStringLiteral("SELECT material_curve_id FROM material_speed_list WHERE material_id = ? AND "
                         "material_cutspeed >= ? AND material_cutspeed <= ? AND material_circumference >= ? AND "
                         "material_circumference <= ? AND material_resx >= ? AND material_resx <= ? "
                         "ORDER BY material_curve_id"),
          {material, speed - ds, speed + ds, circumference - dc, circumference + dc, resolution - dr, resolution + dr},
          true);
  std::vector<int> ids;
  for (; !rs.isEOF(); rs.moveNext()) ids.push_back(asInt(rs.field("material_curve_id")));
  rs.close();
  return ids;
}

}  // namespace veyra::calibration::flexo
