#pragma once
// Error numbers of the printer calibration dialog.

namespace veyra::print::printer_calibration::err {

inline constexpr int Unexpected = 3;         // the measurement file cannot be opened; any other failure
inline constexpr int NotReadable = 4161;     // an own profile without the 1331 samples of the grid
inline constexpr int NotOwnProfile = 5516;   // an ".icm" that is not the system's own profile, or another extension
inline constexpr int NotInstalled = 6015;    // the 8-ink profile cannot be installed or associated
inline constexpr int NothingToPrint = 6125;  // the printable area holds no patch

}  // namespace veyra::print::printer_calibration::err
