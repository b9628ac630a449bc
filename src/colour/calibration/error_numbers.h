#pragma once
// Error numbers of the calibration database.
namespace veyra::calibration::err {
inline constexpr int CalibrationNotFound = 29;
// The exchange files report as the file archivers do.
inline constexpr int FileOpenFailed = 4160;
inline constexpr int FileReadFailed = 4161;
inline constexpr int FileWriteFailed = 4163;
inline constexpr int EndOfFile = 4164;
inline constexpr int FileNotFound = 4165;
}  // namespace veyra::calibration::err
