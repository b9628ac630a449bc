#pragma once
// Error numbers of the spectrophotometer front end.
namespace veyra::spectro::err {
inline constexpr int DriverNotLoaded = 4830;  // no driver library of that type, or one lacking an entry point
inline constexpr int DriverRefused = 4831;    // the driver refused its option masks, spectrum size or a handle
}  // namespace veyra::spectro::err
