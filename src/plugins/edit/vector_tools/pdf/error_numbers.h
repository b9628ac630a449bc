#pragma once
// Error numbers of the PDF path object.
namespace veyra::vector_tools::err {
inline constexpr int BadPathBuffer = 6;  // an empty or cut operator buffer, or no callback to convert its points
}  // namespace veyra::vector_tools::err
