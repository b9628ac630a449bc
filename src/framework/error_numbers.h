#pragma once
// Error numbers every component shares. Each component keeps its own numbers in an
// error_numbers.h of its folder, in this form (one constant a line), so the message-table
// test finds them all.
namespace veyra::framework::err {
inline constexpr int OutOfMemory = 1;
inline constexpr int Unexpected = 3;
inline constexpr int NullPointer = 7;
inline constexpr int NotConvertibleTo8Bit = 9;
}  // namespace veyra::framework::err
