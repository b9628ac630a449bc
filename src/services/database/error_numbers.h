#pragma once
// Error numbers of the system database and its conversion.
namespace veyra::sysdb::err {
inline constexpr int ConversionCancelled = 2;
inline constexpr int DatabaseNewerThanProgram = 6016;
}  // namespace veyra::sysdb::err
