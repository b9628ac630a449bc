#pragma once
// The error numbers of the selection dialogs.
namespace veyra::selection::err {

inline constexpr int NoSettings = 7;                 // no settings store is published
inline constexpr int FileNameHoldsSeparator = 5020;  // a chosen name holds "|"
inline constexpr int TooManyToCombine = 23;          // warning: more than 64 files to combine

}  // namespace veyra::selection::err
