#pragma once
// Error numbers of the command manager, its job records and host access.
namespace veyra::commands::err {
inline constexpr int JobAborted = 2;
inline constexpr int UnknownName = 6;
inline constexpr int OutOfRange = 8;
inline constexpr int PreviewStillRunning = 4573;
inline constexpr int CommandNotOpen = 4574;
inline constexpr int UndoDataIncomplete = 4575;
inline constexpr int PatternLocked = 4577;
inline constexpr int NoOpenCommandForJob = 4578;
inline constexpr int UndoOfUnfinishedJob = 4580;
inline constexpr int RedoOfUnfinishedJob = 4581;
}  // namespace veyra::commands::err
