#pragma once
// Error numbers of the module manager.
namespace veyra::host::err {
inline constexpr int IndexOutOfRange = 5;
inline constexpr int UnknownName = 6;
inline constexpr int PlugInsFailed = 4570;
inline constexpr int OutputDeviceFailed = 6022;
}  // namespace veyra::host::err
