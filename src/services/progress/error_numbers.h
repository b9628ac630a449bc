#pragma once
// Error numbers of the progress manager.
namespace veyra::fenwarp::err {
inline constexpr int IndexOutOfRange = 5;
}  // namespace veyra::fenwarp::err
