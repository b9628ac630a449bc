#pragma once
// The measurement text files of a printer calibration: the data lines between a line
// "BEGIN_DATA" and a line "END_DATA" (whole lines, case-sensitive; a carriage return before the
// line feed is dropped), each a sample number, a name and L, a, b separated by blanks or
// tabs. Only L, a and b are used; every data line counts as one sample, in file order.
#include <QByteArray>
#include <array>
#include <cstddef>
#include <vector>

class QIODevice;

namespace veyra::print::printer_calibration {

struct MeasuredSample {
  std::array<double, 3> lab{};
  bool read = false;  // false: the line's numbers could not be read; the sample leaves its patch as it is
};

// Reads up to `limit` samples from the device; lines past them are read to their end and
// dropped, so a file of any length costs one line of memory at a time.
std::vector<MeasuredSample> ReadMeasurementText(QIODevice& in, std::size_t limit);
// The same over bytes in memory (the fuzz target's entry).
std::vector<MeasuredSample> ReadMeasurementBytes(const QByteArray& bytes, std::size_t limit);

}  // namespace veyra::print::printer_calibration
