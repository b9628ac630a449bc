/*
 * Runs both curve readers over the same bytes for three kinds, one for each branch of importShape,
 * and exports whatever was read. A CVeyraException ends only that combination; a result of the
 * wrong length aborts the process.
 */
#include "curve_file_driver.h"

#include <QByteArray>
#include <cstdlib>

#include "framework/veyra_exception.h"
#include "ui/controls/graph/curve_files.h"

namespace veyra::controls::graph {

void ReadCurveFile(const std::uint8_t* data, std::size_t size) {
  // fromRawData does not copy, so data must stay valid until this function returns.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  for (int kind : {CurveOutput, CurveEmboss, CurveFlexoDepth}) {
    const CurveShape shape = importShape(kind, 255);
    for (auto* read : {&readTextCurve, &readXmlCurve}) {
      try {
        const std::vector<int> values = read(bytes, kind, shape);
        // A curve read has exactly the shape's points.
        if (values.size() != std::size_t(shape.points)) std::abort();
        exportTextCurve(values, shape.points, std::max(shape.maximum, 1), kind == CurveFlexoDepth);
      } catch (const CVeyraException&) {
        // a refused file: nothing was given
      }
    }
  }
}

}  // namespace veyra::controls::graph
