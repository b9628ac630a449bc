#pragma once
// Error numbers of coordinates, pairs, polygons and the pool.
namespace veyra::plotmark::err {
inline constexpr int Polygon = 4500;
}  // namespace veyra::plotmark::err
