#pragma once
// Error numbers of the input handlers.
namespace veyra::input::err {
inline constexpr int BadIndex = 6;       // a point index that does not fit the point list
inline constexpr int Missing = 7;        // no end renderer, no inner handler, no view
inline constexpr int NotAllowed = 4500;  // the permission mask does not allow the request
}  // namespace veyra::input::err
