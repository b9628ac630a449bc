#include "measurement_text.h"

#include <QBuffer>
#include <QIODevice>
#include <charconv>

namespace veyra::print::printer_calibration {

namespace {

// Longer lines are cut here and their rest passed over: no field of a sample is that long.
constexpr qint64 kLineLimit = 4096;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of a line, split at runs of blanks and tabs.
std::vector<std::pair<const char*, const char*>> fieldsOf(const QByteArray& line) {
  std::vector<std::pair<const char*, const char*>> fields;
  const char* p = line.constData();
  const char* end = p + line.size();
  while (p < end) {
    while (p < end && isBlank(*p)) ++p;
    const char* start = p;
    while (p < end && !isBlank(*p)) ++p;
    if (p > start) fields.emplace_back(start, p);
    if (fields.size() > 5) break;  // number, name, L, a, b: the rest is not read
  }
  return fields;
}

// L, a, b of a data line; read stays false when its fields are not all there as numbers.
MeasuredSample sampleOf(const QByteArray& line) {
  MeasuredSample s;
  const auto fields = fieldsOf(line);
  if (fields.size() < 5) return s;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [first, last] = fields[2 + k];
    const auto [stop, ec] = std::from_chars(first, last, s.lab[k]);
    if (ec != std::errc() || stop != last) return MeasuredSample{};
  }
  s.read = true;
  return s;
}

// The next line without its line end; false at the end of the device.
bool nextLine(QIODevice& in, QByteArray& line) {
  if (in.atEnd()) return false;
  line = in.readLine(kLineLimit);
  if (line.isEmpty() && in.atEnd()) return false;
  if (line.endsWith('\n')) {
    line.chop(1);
  } else {
    // Cut at the limit: the rest of the line is passed over.
    char c = 0;
    while (in.getChar(&c) && c != '\n') {
    }
  }
  if (line.endsWith('\r')) line.chop(1);
  return true;
}

}  // namespace

std::vector<MeasuredSample> ReadMeasurementText(QIODevice& in, std::size_t limit) {
  std::vector<MeasuredSample> samples;
  QByteArray line;
  bool inData = false;
  while (nextLine(in, line)) {
    if (!inData) {
      inData = line == "BEGIN_DATA";
      continue;
    }
    if (line == "END_DATA") {
      inData = false;
      continue;
    }
    if (samples.size() < limit) samples.push_back(sampleOf(line));
  }
  return samples;
}

std::vector<MeasuredSample> ReadMeasurementBytes(const QByteArray& bytes, std::size_t limit) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return ReadMeasurementText(buffer, limit);
}

}  // namespace veyra::print::printer_calibration
