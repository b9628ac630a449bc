#pragma once
// Error numbers of the calibration database.
namespace veyra::calibration::err {
inline constexpr int CalibrationNotFound = 29;
// The graph store.
inline constexpr int GraphPresetNameTaken = 4;  // a rename onto a name of the type
inline constexpr int GraphPresetUnknown = 6;    // no preset of that type and name
inline constexpr int GraphPresetDamaged = 8;    // a name over 50 characters, or a preset stored damaged
// The flexo material store.
inline constexpr int OutOfRange = 5;
inline constexpr int MaterialExists = 4372;
inline constexpr int MaterialWithoutCurves = 4373;
inline constexpr int MaterialNotFound = 4374;
inline constexpr int NoCurveInBand = 4375;
inline constexpr int CurveInBand = 4376;
inline constexpr int CurveDoesNotRise = 4400;
// The exchange files report as the file archivers do.
inline constexpr int FileOpenFailed = 4160;
inline constexpr int FileReadFailed = 4161;
inline constexpr int FileWriteFailed = 4163;
inline constexpr int EndOfFile = 4164;
inline constexpr int FileNotFound = 4165;
}  // namespace veyra::calibration::err
