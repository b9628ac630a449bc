#pragma once
// Error numbers of the calibration database.
namespace veyra::calibration::err {
inline constexpr int CalibrationNotFound = 29;
}  // namespace veyra::calibration::err
