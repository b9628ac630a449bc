#pragma once
// Error numbers of the soft-stroke components (zonecraft).
namespace veyra::soft_strokes::err {
inline constexpr int MappingFailed = 1;   // a view of a plane could not be mapped
inline constexpr int NotAvailable = 6;    // a size, pixel type or kind that cannot be served
inline constexpr int ValueOutOfKind = 8;  // a count or mode outside what the call accepts
}  // namespace veyra::soft_strokes::err
