#pragma once
// A screen's production, output and simulation settings copied onto a screen of another
// design (job 57 imports a screen with them), and the simulation and output parameters that
// jobs 52, 53, 37 and 38 set.
#include <vector>

#include "framework/interfaces/pattern.h"
#include "job_replay_p.h"

namespace veyra::colorinfo {

// The production customer and name with the device kind, the endless and not-endless output
// parameters and the simulation status; with the simulation on, also the printer driver (into
// the target's header), the simulation customer and name, the raster simulation, its graph
// mode, graph and spline points, and the contour simulation.
void CopyScreenSettings(IPattern* from, unsigned short screen, IPattern* to, unsigned short target);

// Jobs 52 (a screen) and 53 (every screen 1 to n - 1 with a model in the package): the
// simulation parameters of the record, in the recorder's field order; the design's observers
// hear of them once, at the end.
JobAction ReadSimulationJob(JobReader& r, bool package);

// Jobs 37 (a screen) and 38 (every screen 1 to n - 1 with a model in the package): the output
// and raster parameters of the record; the design's observers hear of them once, and a job
// size that follows the output data is taken again from the screens.
JobAction ReadOutputJob(JobReader& r, bool package);

// The screen a job names (not 0, error 6 beyond the count), or for a package every screen
// 1 to n - 1 with a model in it (error 6 for a package beyond the count).
std::vector<unsigned short> TargetScreens(IPattern* d, unsigned short nr, bool package);

}  // namespace veyra::colorinfo
