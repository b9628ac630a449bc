#pragma once
// Error numbers of the rendering pipeline.
namespace veyra::rendering::err {
inline constexpr int NotPossibleNow = 4;
inline constexpr int NotAvailable = 6;
inline constexpr int RendererIndexOutOfRange = 4560;
}  // namespace veyra::rendering::err
