#pragma once
// Error numbers of the mask components (fencemark) beyond the shared ones: 1 (memory), 3
// (a polygon left of a buffer, any other failure) and 7 (no destination set).
namespace veyra::quickmask::err {
inline constexpr int MappingFailed = 1;   // a view of the scratch plane could not be mapped
inline constexpr int ValueOutOfKind = 8;  // a mask operation or soft distance outside its values
}  // namespace veyra::quickmask::err
