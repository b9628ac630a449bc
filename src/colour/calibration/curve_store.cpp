// Loading and storing the curve and spline points of calibrations.
#include "curve_store_p.h"

#include <new>

#include "framework/veyra_exception.h"

namespace veyra::calibration {

CurveBuffer allocCurve(std::size_t values) {
  if (values == 0) return {};
  // Beyond this limit the byte count below would wrap round and a far too small block would be
  // allocated.
  if (values > SIZE_MAX / sizeof(unsigned short)) throw std::bad_alloc();
  auto* p = static_cast<unsigned short*>(CoTaskMemAlloc(values * sizeof(unsigned short)));
  // CoTaskMemAlloc reports failure by returning null; turning that into an exception leaves null
  // with one meaning, no values.
  if (!p) throw std::bad_alloc();
  return CurveBuffer(p);
}

std::map<unsigned short, short> loadCurvePoints(RecordSet& rs, int curveId) {
  std::map<unsigned short, short> points;
  rs.open(QStringLiteral("SELECT \"key\", val FROM curve_values WHERE id = ?"), {curveId});
  for (; !rs.isEOF(); rs.moveNext()) {
    const auto key = static_cast<unsigned short>(asInt(rs.field("key")));
    // Values above 32767 turn negative in the map and come back in curveArray: 40000 is held as
    // -25536 and cast to 40000 again.
    points.try_emplace(key, static_cast<short>(asInt(rs.field("val"))));
  }
  rs.close();
  return points;
}

CurveBuffer curveArray(const std::map<unsigned short, short>& points, unsigned int* count) {
  const auto n = static_cast<unsigned int>(points.size());
  CurveBuffer curve = allocCurve(n);
  // storeCurvePoints numbers its keys from 0 without gaps, so n points fill the indices 0 to n -
  // 1. With no points the buffer is null and the loop does not touch it.
  for (unsigned int i = 0; i < n; ++i) {
    const auto it = points.find(static_cast<unsigned short>(i));
    curve.get()[i] = it == points.end() ? 0 : static_cast<unsigned short>(it->second);
  }
  *count = n;
  return curve;
}

SplinePoints loadSplinePoints(RecordSet& rs, int curveId) {
  rs.open(QStringLiteral("SELECT x_value, y_value FROM spline_values WHERE id = ?"), {curveId}, true);
  // The number of rows is known only at the end, so the values are gathered here before the buffer
  // of exact size is allocated.
  std::vector<unsigned short> values;
  for (; !rs.isEOF(); rs.moveNext()) {
    values.push_back(static_cast<unsigned short>(asInt(rs.field("x_value"))));
    values.push_back(static_cast<unsigned short>(asInt(rs.field("y_value"))));
  }
  rs.close();
  SplinePoints s;
  s.pairs = allocCurve(values.size());
  std::copy(values.begin(), values.end(), s.pairs.get());
  // Counts pairs, not values: six values make a count of 3.
  s.count = static_cast<unsigned int>(values.size() / 2);
  return s;
}

bool curveIdShared(RecordSet& rs, int curveId, int calibrationKey) {
  rs.open(QStringLiteral("SELECT COUNT(*) AS nrof FROM prod_processes WHERE open_raster_to_density "
                         "= ? AND id <> ?"),
          {curveId, calibrationKey});
  // COUNT without GROUP BY yields exactly one row, so no end test is needed before reading it.
  const int n = asInt(rs.field("nrof"));
  rs.close();
  return n > 0;
}

int ownCurveId(RecordSet& rs, int calibrationKey, int currentCurveId) {
  // -1 stands for no curve id yet. Example: calibration 12 has curve id 7, which calibration 15
  // names too; 7 is refused, and 12 is returned unless another calibration names 12 as its curve
  // id.
  if (currentCurveId != -1 && !curveIdShared(rs, currentCurveId, calibrationKey)) return currentCurveId;
  if (!curveIdShared(rs, calibrationKey, calibrationKey)) return calibrationKey;
  // Only a curve id of an older database can take another calibration's key: then the next
  // id above every one in use, read under the write lock of this save.
  rs.open(
      QStringLiteral("SELECT MAX(m) AS nextid FROM (SELECT MAX(id) AS m FROM curve_values UNION ALL "
                     "SELECT MAX(id) FROM spline_values UNION ALL "
                     "SELECT MAX(open_raster_to_density) FROM prod_processes) t"));
  const QVariant top = rs.field("nextid");
  rs.close();
  // MAX over empty tables is NULL, which starts the ids at 1; maxima of 40, 38 and 41 give 42.
  return top.isNull() ? 1 : asInt(top) + 1;
}

// Deletes before inserting, so the caller needs a transaction around it, or a failed insert would
// leave a partial curve. A count of 0 just clears the curve.
void storeCurvePoints(RecordSet& rs, int curveId, const unsigned short* points, unsigned int count) {
  rs.execute(QStringLiteral("DELETE FROM curve_values WHERE id = ?"), {curveId});
  for (unsigned int i = 0; i < count; ++i)
    rs.execute(QStringLiteral("INSERT INTO curve_values (id, \"key\", val) VALUES (?, ?, ?)"),
               {curveId, static_cast<int>(i), static_cast<int>(points[i])});
}

// The count is in pairs, so the array must hold twice as many values; pair i lies at 2 * i and 2 *
// i + 1.
void storeSplinePoints(RecordSet& rs, int curveId, const unsigned short* pairs, int count) {
  rs.execute(QStringLiteral("DELETE FROM spline_values WHERE id = ?"), {curveId});
  for (int i = 0; i < count; ++i)
    rs.execute(QStringLiteral("INSERT INTO spline_values (id, x_value, y_value) VALUES (?, ?, ?)"),
               {curveId, static_cast<int>(pairs[2 * i]), static_cast<int>(pairs[2 * i + 1])});
}

}  // namespace veyra::calibration
