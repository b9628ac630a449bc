#pragma once
// The curve files the graph presets move to and from: text curves ("GPH": 256 lines of 0 to
// 255; "GPM": 4096 lines of raw flexo depths up to 30000, written only) and XML curves ("ZTN":
// a "NumberOfPoints" element and "Output" elements in percent of the maximum, read only). Pure
// functions on bytes; each reader throws CVeyraException (4136, 5517, 5518) and gives nothing.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace veyra::controls::graph {

// The graph kinds of the presets (GraphType_…).
enum CurveKind : int {
  CurveSpectral = 0,
  CurveToneCorrection = 1,
  CurveOutput = 2,
  CurveEmboss = 3,
  CurveFlexoDepth = 4
};

struct CurveShape {
  int points = 256;
  int maximum = 0;
};
// The points and stored maximum of an imported curve; currentMaximum serves the kinds without
// their own.
CurveShape importShape(int kind, int currentMaximum);

// A text curve's 256 lines (LF or CR LF; missing lines 0; a line's leading integer as the C
// run time reads it), scaled and resampled to shape.points.
std::vector<int> readTextCurve(const QByteArray& bytes, int kind, const CurveShape& shape);
// An XML curve: the values in document order, the point count compared when given.
std::vector<int> readXmlCurve(const QByteArray& bytes, int kind, const CurveShape& shape);

// The text of an exported curve: 4096 lines for flexo depths, else 256, each "%d" and CR LF.
// Throws BadPreset for a count or maximum below 1 or fewer values than the count.
QByteArray exportTextCurve(const std::vector<int>& values, int count, int maximum, bool flexoDepth);

// The name an imported file's title takes among the stored names: the title, or with "(k)"
// appended past every number the names carry after it.
QString importedPresetName(const QString& title, const QStringList& names);

}  // namespace veyra::controls::graph
