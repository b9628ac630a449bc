#pragma once
// Error numbers of the system database and its conversion.
namespace veyra::sysdb::err {
inline constexpr int ConversionCancelled = 2;
inline constexpr int DatabaseNewerThanProgram = 6016;
// Ours: the server went away (stopped, or the connection ended by its administrator).
inline constexpr int ServerClosedConnection = 6017;
}  // namespace veyra::sysdb::err
