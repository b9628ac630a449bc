#pragma once
// Hands a byte block to the calibration database as an exchange file, written into `folder`:
// ReadFlexoFile as a FLEXO file (listed, each material imported and removed again),
// ReadCalibrationFiles as a PCP exchange whose first four bytes (little-endian) give the
// length of the XML part, the rest being its companion (listed, each calibration imported
// and removed again). A refusal must leave the materials or calibrations as they were.
// True when the file was read whole.
#include <QString>
#include <cstddef>
#include <cstdint>

struct ICalibrator;

namespace veyra::calibration {
bool ReadFlexoFile(ICalibrator* calibrator, const QString& folder, const std::uint8_t* data, std::size_t size);
bool ReadCalibrationFiles(ICalibrator* calibrator, const QString& folder, const std::uint8_t* data, std::size_t size);
}  // namespace veyra::calibration
