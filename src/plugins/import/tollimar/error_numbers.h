#pragma once
// Error numbers of the import filter library beyond the shared ones.
namespace veyra::import::err {
inline constexpr int UnknownColourData = 4169;  // a colour index or kind the file should not hold
inline constexpr int MissingFileName = 4550;    // the record names no file
}  // namespace veyra::import::err
