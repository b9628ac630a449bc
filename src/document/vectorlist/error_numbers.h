#pragma once
// Error numbers of the vector object lists.
namespace veyra::vectorlist::err {
inline constexpr int IndexOutOfRange = 5;
inline constexpr int UnknownName = 6;
inline constexpr int RecordVersionTooNew = 4133;
inline constexpr int GroupTreeBeyondRecord = 4137;
inline constexpr int TopLevelGroupsDamaged = 4138;
inline constexpr int ObjectCountBeyondFile = 4139;
inline constexpr int MixedGroupSelection = 5550;
inline constexpr int NoWholeGroup = 5551;
}  // namespace veyra::vectorlist::err
