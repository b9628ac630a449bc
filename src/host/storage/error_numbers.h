#pragma once
// Error numbers of the parameter and undo/redo storage.
namespace veyra::storage::err {
inline constexpr int UnknownName = 6;
inline constexpr int CommandNotOpen = 4574;
inline constexpr int DamagedUndoStorage = 4582;
inline constexpr int ScratchInstanceFailed = 4583;
}  // namespace veyra::storage::err
