#pragma once
// Error numbers of the calibration database.
namespace veyra::calibration::err {
inline constexpr int CalibrationNotFound = 29;
// The graph store.
inline constexpr int GraphPresetNameTaken = 4;  // a rename onto a name of the type
inline constexpr int GraphPresetUnknown = 6;    // no preset of that type and name
inline constexpr int GraphPresetDamaged = 8;    // a name over 50 characters, or a preset stored damaged
// The exchange files report as the file archivers do.
inline constexpr int FileOpenFailed = 4160;
inline constexpr int FileReadFailed = 4161;
inline constexpr int FileWriteFailed = 4163;
inline constexpr int EndOfFile = 4164;
inline constexpr int FileNotFound = 4165;
}  // namespace veyra::calibration::err
