#pragma once
// The pen of a graphics tablet as a view keeps it: pressures 0..1023, angles in tenths of a
// degree. Qt delivers tablets as tablet events; these functions turn one into the view's
// values and decide what a change announces. Without a tablet the values stay those of a
// mouse at full pressure.
#include <QList>
#include <QPointingDevice>

namespace veyra::views {

// The kind of cursor on the tablet: 0 other, 1 stylus, 2 airbrush, 3 puck.
enum PenCursorKind { PenCursorOther = 0, PenCursorStylus = 1, PenCursorAirbrush = 2, PenCursorPuck = 3 };

struct PenState {
  unsigned short pressure = 1023, tangent = 1023;
  int azimuth = 0, altitude = 900, twist = 0;
  bool erase = false;
  bool operator==(const PenState&) const = default;
};

// What one tablet event reports, in Qt's units, and where the pen is for the view.
struct PenInput {
  QInputDevice::DeviceType device = QInputDevice::DeviceType::Unknown;
  QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Unknown;
  bool hasPressure = false;
  double pressure = 0, tangentialPressure = 0;  // 0..1 and -1..1
  double xTilt = 0, yTilt = 0, rotation = 0;    // degrees
  bool inView = false, captured = false;
};

// Which of the view's three pen messages a change sends.
struct PenChanges {
  bool pressure = false, orientation = false, tangent = false;
};

PenCursorKind penCursorKindOf(QInputDevice::DeviceType device, QPointingDevice::PointerType pointer);

// The view's values for one tablet event of a cursor of that kind. Values a driver reports out
// of range are clamped, and undefined ones read as a pen standing upright at full pressure.
PenState penStateOf(const PenInput& in, PenCursorKind kind);

// Copies into announced what differs from current and says which messages that sends.
PenChanges announcePen(const PenState& current, PenState* announced);

// Whether the device is a tablet's stylus, airbrush or puck; whether any of them is.
bool isTablet(const QInputDevice* device);
bool tabletPresent(const QList<const QInputDevice*>& devices);

}  // namespace veyra::views
