#pragma once
// Error numbers of the function plug-in base.
namespace veyra::plugin::err {
inline constexpr int TextMissing = 4572;
inline constexpr int DstIsSource = 4589;
}  // namespace veyra::plugin::err
