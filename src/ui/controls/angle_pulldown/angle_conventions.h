#pragma once
// The three angles of the angle input: the dial angle (counter-clockwise from pointing right),
// the user angle in the field (in the user's angle mode) and the host angle exchanged with the
// host (the user angle counter-clockwise from east, 360 minus it in the compass convention).
#include "framework/interfaces/angle_mode.h"

namespace veyra::controls::angle_pulldown {

// The settings store's angle mode, read anew at each call; East_CCW without a published store.
// A failing store is thrown as a CVeyraException.
_EAngleMode readAngleMode();
double hostAngleOfUser(double user, _EAngleMode mode);
// The user angle a host angle is shown as: 360 minus it in the compass convention (0 stays 0).
double userAngleOfHost(double host, _EAngleMode mode);

}  // namespace veyra::controls::angle_pulldown
