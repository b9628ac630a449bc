#pragma once
// Error numbers of coordinates, pairs, polygons and the pool.
namespace veyra::coordinates::err {
inline constexpr int Polygon = 4500;
}  // namespace veyra::coordinates::err
