#pragma once
// Error numbers of the system database and its conversion.
namespace veyra::sysdb::err {
inline constexpr int ConversionCancelled = 2;
inline constexpr int DatabaseNewerThanProgram = 6016;
// Ours: the server went away (stopped, or the connection ended by its administrator).
inline constexpr int ServerClosedConnection = 6017;
// Ours: the database refused a change, the stored data untouched: it takes no changes
// (a read-only server or file), or its disk is full.
inline constexpr int RefusedReadOnly = 6520;
inline constexpr int RefusedDiskFull = 6521;
}  // namespace veyra::sysdb::err
