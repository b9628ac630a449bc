#pragma once
// Error numbers of the lists.
namespace veyra::controls::harrowgate::err {
inline constexpr int IndexOutOfRange = 5;  // a position past the rows, cells or header entries
inline constexpr int ValueOutOfKind = 8;   // a row height, column count or cell side below 1
}  // namespace veyra::controls::harrowgate::err
