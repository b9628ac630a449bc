#pragma once
// Error numbers of the positioning control.
namespace veyra::controls::positioning::err {
// An import that made no production screen: answered with warning 59, never shown as an error.
inline constexpr int NothingToPlace = 59;
}  // namespace veyra::controls::positioning::err
