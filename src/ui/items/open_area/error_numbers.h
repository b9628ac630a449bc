#pragma once
// Error numbers of the open-area display.
namespace veyra::open_area::err {
inline constexpr int NoDesign = 4551;  // no design given, or none left
}  // namespace veyra::open_area::err
