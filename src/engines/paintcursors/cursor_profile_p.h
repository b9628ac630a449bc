#pragma once
// The density image of a paint cursor, one column at a time: the shape, its core and the
// profile with which the density falls from the inner value at the core to the outer one
// at the edge. Pure arithmetic, no objects: the creator fetches the columns.
#include <array>
#include <cstdint>

#include "framework/interfaces/paint_cursor_types.h"

namespace veyra::paintcursors {

struct CursorSpec {
  std::uint32_t width = 0;   // columns
  std::uint32_t height = 0;  // pixels per column
  std::uint32_t centreSize = 0;
  std::uint32_t inner = 0;  // density of the core
  std::uint32_t outer = 0;  // density of the edge
  _ESoftType soft = SoftType_Linear;
  _EBodyType body = BodyType_Ellipse;
};

// The soft curve's factors × 254, k = 0 (the core's edge) to 1285 (the rim).
inline constexpr int kSoftCurveEntries = 1286;
const std::array<std::uint8_t, kSoftCurveEntries>& softCurve();

class CursorProfile {
 public:
  // mask: the pixel range (0xFF or 0xFFFF); the densities are taken modulo it.
  CursorProfile(const CursorSpec& spec, std::uint32_t mask);

  // Writes column x: as many pixels as the cursor is high.
  template <class T>
  void fillColumn(std::uint32_t x, T* column) const;

 private:
  enum class Kind { Small, Cross, Zero, Profile };

  double axisDistance(std::uint32_t i, double centre, bool odd, double scale) const;
  // The profile's pixels, compiled for each shape and profile: they are most of the work.
  template <class T, bool Ellipse, _ESoftType Soft>
  void profileColumn(double dX, T* column) const;
  template <bool Ellipse, _ESoftType Soft>
  std::uint32_t density(double dX, double dY) const;
  template <_ESoftType Soft>
  double factor(double t) const;
  template <class T, bool Ellipse>
  void profileColumnOf(double dX, T* column) const;
  std::uint32_t crossEdge() const;

  CursorSpec s_;
  const std::uint8_t* curve_;
  Kind kind_ = Kind::Profile;
  std::int64_t toneDifference_ = 0;  // inner − outer
  double scaleX_ = 1, scaleY_ = 1, centreX_ = 0, centreY_ = 0;
  double outerRadius_ = 0, coreRadius_ = 0, band_ = 0;
};

}  // namespace veyra::paintcursors
