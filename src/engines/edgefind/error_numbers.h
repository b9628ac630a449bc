#pragma once
// Error numbers of the contour scanner (edgefind) beyond the shared ones: 3 (no window size
// set, or one below 3) and 7 (no design or polygon).
namespace veyra::edgefind::err {
inline constexpr int NoWindow = 3;  // the walk's window has no usable size
}  // namespace veyra::edgefind::err
