/*
 * Converts preset curves between file bytes and integer arrays. importShape gives the point count
 * and maximum for a kind; the caller passes that shape to a reader, which returns exactly that
 * many values or throws. Export goes the other way, from a stored curve to a fixed number of text
 * lines. No state is shared between calls.
 */
#include "curve_files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "ui/widgets/number_text.h"

namespace veyra::controls::graph {

CurveShape importShape(int kind, int currentMaximum) {
  if (kind == CurveOutput) return {255, 4095};
  if (kind == CurveFlexoDepth) return {4096, 30000};
  return {256, currentMaximum};
}

std::vector<int> readTextCurve(const QByteArray& bytes, int kind, const CurveShape& shape) {
  // The resampling below divides by points - 1, so a single point is refused here.
  if (shape.points < 2) VEYRA_THROW(err::BadPreset);
  const QList<QByteArray> lines = bytes.split('\n');
  std::vector<int> scaled(256);
  for (int i = 0; i < 256; ++i) {
    const int v = i < lines.size() ? widgets::textToInt(QString::fromLatin1(lines[i])) : 0;
    if (v < 0 || v > 255) VEYRA_THROW(err::BadCurveValue);
    const double top = kind == CurveOutput ? 4095 : 30000;
    scaled[std::size_t(i)] = int(v * top * (1.0 / 255) + 0.5);
  }
  std::vector<int> out(std::size_t(shape.points));
  for (int i = 0; i < shape.points; ++i) out[std::size_t(i)] = scaled[std::size_t(i * 255 / (shape.points - 1))];
  return out;
}

namespace {

// Depth first, each node's children in document order; false stops the walk.
bool walk(const pugi::xml_node& n, const std::function<bool(const pugi::xml_node&)>& visit) {
  if (!visit(n)) return false;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (!walk(c, visit)) return false;
  return true;
}

}  // namespace

std::vector<int> readXmlCurve(const QByteArray& bytes, int kind, const CurveShape& shape) {
  pugi::xml_document doc;
  // No document type: nothing outside the file is read or expanded.
  if (!doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default & ~pugi::parse_doctype) ||
      !doc.document_element())
    VEYRA_THROW(err::CurveNotLoaded);
  // Each flag waits for the next text node in document order, wherever it stands, so an empty
  // Output element passes its claim on to the following text.
  bool countNext = false, valueNext = false;
  std::vector<double> values;
  const bool whole = walk(doc.document_element(), [&](const pugi::xml_node& n) {
    const bool text = n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
    if (!text) {
      if (std::strcmp(n.name(), "NumberOfPoints") == 0) countNext = true;
      if (std::strcmp(n.name(), "Output") == 0) valueNext = true;
      return true;
    }
    if (countNext) {
      // Compared as text, not as a number: "0256" is refused for 256 points.
      if (QString::fromUtf8(n.value()) != QString::number(shape.points)) return false;
      countNext = false;
    }
    if (valueNext) {
      values.push_back(widgets::textToDouble(QString::fromUtf8(n.value())));
      valueNext = false;
    }
    return true;
  });
  // Too few values would be read past: as wrong a count as a wrong NumberOfPoints.
  if (!whole || values.size() < std::size_t(shape.points)) VEYRA_THROW(err::WrongPointCount);
  std::vector<int> out(std::size_t(shape.points));
  for (int i = 0; i < shape.points; ++i) {
    const double v = values[std::size_t(i)];
    // File values are percentages: 50 in an output curve gives 2047.5, cut to 2047.
    const double scaled = kind == CurveOutput ? v * 40.95 : v * shape.maximum * 0.01;
    // Without the clamp a huge number would make the conversion to int undefined; NaN and infinity
    // become 0.
    out[std::size_t(i)] = std::isfinite(scaled) ? int(std::trunc(std::clamp(scaled, -2e9, 2e9))) : 0;
  }
  return out;
}

QByteArray exportTextCurve(const std::vector<int>& values, int count, int maximum, bool flexoDepth) {
  if (count < 1 || maximum < 1 || values.size() < std::size_t(count)) VEYRA_THROW(err::BadPreset);
  const long long N = count;
  QByteArray out;
  auto line = [&out](long long v) { out += QByteArray::number(v) + "\r\n"; };
  if (flexoDepth) {
    for (long long i = 0; i < 4096; ++i) line(std::min(values[std::size_t(i * (N - 1) / 4095)], 30000));
  } else {
    // The first and last lines take the first and last values; a count of 1 repeats index 0. A
    // value of 2047 with maximum 4095 gives 127.47, plus 0.5, written as 127.
    for (long long i = 0; i < 256; ++i)
      line((long long)(values[std::size_t(i * (N - 1) / 255)] * 255.0 / maximum + 0.5));
  }
  return out;
}

QString importedPresetName(const QString& title, const QStringList& names) {
  if (!names.contains(title)) return title;
  int k = 0;
  for (const QString& s : names) {
    const qsizetype tail = s.size() - title.size();
    QString rest = tail > 0 ? s.right(tail) : QString();
    rest.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const int n = widgets::textToInt(rest);
    // Keeps k one past the largest number found: "Curve" beside "Curve(3)" becomes "Curve(4)".
    if (n >= k) k = n + 1;
  }
  return title + QStringLiteral("(%1)").arg(k);
}

}  // namespace veyra::controls::graph
