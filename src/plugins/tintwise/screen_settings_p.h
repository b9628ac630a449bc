#pragma once
// A screen's production, output and simulation settings copied onto a screen of another
// design (job 57 imports a screen with them).
#include "framework/interfaces/pattern.h"

namespace veyra::tintwise {

// The production customer and name with the device kind, the endless and not-endless output
// parameters and the simulation status; with the simulation on, also the printer driver (into
// the target's header), the simulation customer and name, the raster simulation, its graph
// mode, graph and spline points, and the contour simulation.
void CopyScreenSettings(IPattern* from, unsigned short screen, IPattern* to, unsigned short target);

}  // namespace veyra::tintwise
