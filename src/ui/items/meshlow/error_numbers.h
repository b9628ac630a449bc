#pragma once
// Error numbers of the open-area display.
namespace veyra::meshlow::err {
inline constexpr int NoDesign = 4551;  // no design given, or none left
}  // namespace veyra::meshlow::err
