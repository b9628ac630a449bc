#pragma once
// Error numbers of the transformer's commands.
namespace veyra::vector_tools::err {
// The grid asks for more than 10000 cells (columns × rows); no copy is made.
inline constexpr int GridTooLarge = 3;
// The object handler's transformation cannot be undone (a scale of 0): the copies stay as
// they were.
inline constexpr int SingularTransformation = 6;
}  // namespace veyra::vector_tools::err
