#pragma once
// Error numbers of the progress manager.
namespace veyra::progress::err {
inline constexpr int IndexOutOfRange = 5;
}  // namespace veyra::progress::err
