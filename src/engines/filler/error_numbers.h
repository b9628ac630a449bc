#pragma once
// Error numbers of the area filler (filler) beyond the shared ones: 1 (memory, a mask view that
// cannot be mapped) and 7 (a fill before the initialisation, a render that gives no pixels).
namespace veyra::filler::err {
inline constexpr int MappingFailed = 1;  // a view of the mask file could not be mapped
inline constexpr int NotAvailable = 6;   // a destination that is not 8-bit, a mask file too small
inline constexpr int NoSource = 7;       // no initialisation, or no rendered pixels
}  // namespace veyra::filler::err
