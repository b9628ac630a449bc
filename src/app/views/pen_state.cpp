/*
 * Turns one tablet event into the pen values a view keeps and works out which pen messages a
 * change calls for. penStateOf builds a complete PenState from the raw input and a cursor kind,
 * replacing undefined numbers and bringing the rest into range on the way. announcePen then
 * compares that state with the one announced before, copies the differences over and returns them
 * as flags. No state is kept here between calls: the caller owns the announced state and passes it
 * in again.
 */
#include "app/views/pen_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veyra::views {
namespace {

constexpr double kFull = 1023;
constexpr double kMaxTilt = 89.9;  // a tangent of 90 degrees is infinite

// Has to run before std::clamp, which passes a NaN straight through. An infinity also becomes the
// fallback instead of being clamped to the nearer end.
double finiteOr(double v, double otherwise) { return std::isfinite(v) ? v : otherwise; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Tenths of a degree in [0, 3600).
int tenthsInCircle(double degrees) {
  // Rounding comes before the remainder, so 359.96 degrees gives 3600 and then 0. The remainder
  // keeps the sign: -90 degrees gives -900, which the next line lifts to 2700.
  const long t = std::lround(degrees * 10) % 3600;
  return int(t < 0 ? t + 3600 : t);
}

unsigned short pressureOf(const PenInput& in, PenCursorKind kind) {
  const double raw = std::clamp(finiteOr(in.pressure, 1), 0.0, 1.0);
  // A zero counts as hovering and reads full only while the pen is not captured; during a capture
  // it stays 0.
  const bool full = !in.inView || (raw == 0 && !in.captured) || !in.hasPressure ||
                    (kind != PenCursorStylus && kind != PenCursorAirbrush);
  return full ? 1023 : static_cast<unsigned short>(raw * kFull);
}

unsigned short tangentOf(const PenInput& in, PenCursorKind kind) {
  if (kind != PenCursorAirbrush) return 1023;
  const double t = std::clamp(finiteOr(in.tangentialPressure, 1), -1.0, 1.0);
  return static_cast<unsigned short>((t + 1) / 2 * kFull);
}

}  // namespace

PenCursorKind penCursorKindOf(QInputDevice::DeviceType device, QPointingDevice::PointerType pointer) {
  switch (device) {
    case QInputDevice::DeviceType::Airbrush: return PenCursorAirbrush;
    case QInputDevice::DeviceType::Puck: return PenCursorPuck;
    case QInputDevice::DeviceType::Stylus: return PenCursorStylus;
    default: break;
  }
  const bool penEnd = pointer == QPointingDevice::PointerType::Pen || pointer == QPointingDevice::PointerType::Eraser;
  return penEnd ? PenCursorStylus : PenCursorOther;
}

PenState penStateOf(const PenInput& in, PenCursorKind kind) {
  PenState s;
  s.pressure = pressureOf(in, kind);
  s.tangent = tangentOf(in, kind);
  // The tangents are the pen's sideways lean per unit of height, so their hypotenuse is the
  // tangent of the angle from upright. Tilts of 45 and 45 give 1.414, hence 54.74 degrees and an
  // altitude of 353.
  const double tx = std::tan(radians(std::clamp(finiteOr(in.xTilt, 0), -kMaxTilt, kMaxTilt)));
  const double ty = std::tan(radians(std::clamp(finiteOr(in.yTilt, 0), -kMaxTilt, kMaxTilt)));
  s.altitude = int(std::lround((90 - degrees(std::atan(std::hypot(tx, ty)))) * 10));
  // Clockwise from the top; + 0.0 turns the -0 of an upright pen into 0, so it points north.
  s.azimuth = tenthsInCircle(degrees(std::atan2(tx, -ty + 0.0)));
  s.twist = tenthsInCircle(finiteOr(in.rotation, 0));
  s.erase = in.pointer == QPointingDevice::PointerType::Eraser;
  return s;
}

PenChanges announcePen(const PenState& current, PenState* announced) {
  PenChanges c;
  if (current.pressure != announced->pressure) {
    announced->pressure = current.pressure;
    c.pressure = true;
  }
  if (current.azimuth != announced->azimuth || current.altitude != announced->altitude ||
      current.twist != announced->twist) {
    announced->azimuth = current.azimuth;
    announced->altitude = current.altitude;
    announced->twist = current.twist;
    c.orientation = true;
  }
  if (current.tangent != announced->tangent) {
    announced->tangent = current.tangent;
    c.tangent = true;
  }
  // No flag reports this copy, so a caller that must tell of an eraser change has to compare the
  // two states before the call.
  announced->erase = current.erase;
  return c;
}

bool isTablet(const QInputDevice* d) {
  if (!d) return false;
  const auto t = d->type();
  return t == QInputDevice::DeviceType::Stylus || t == QInputDevice::DeviceType::Airbrush ||
         t == QInputDevice::DeviceType::Puck;
}

bool tabletPresent(const QList<const QInputDevice*>& devices) {
  return std::any_of(devices.begin(), devices.end(), isTablet);
}

}  // namespace veyra::views
