#pragma once
// Error numbers of the rows.
namespace veyra::items::err {
inline constexpr int CheckControlFailed = 5100;  // a control hosted in a row was not made
inline constexpr int NoDesign = 4551;            // a row that shows a design was given none
inline constexpr int ControlMissing = 5058;      // a hosted control that should exist is missing
}  // namespace veyra::items::err
