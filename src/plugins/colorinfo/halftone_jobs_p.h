#pragma once
// Jobs 35 and 36: screens converted between two levels and 256 shades (halftone_jobs.cpp).
#include <memory>

#include "pixel_pass_p.h"

namespace veyra::colorinfo::halftone {

JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The screens the job converts, before the run.
void FindTarget(PixelPass& pass, IPattern* design);
// The models whose lines become two-level: those of the converted screens, in every package.
bool SelectsModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model);

// Jobs 32 and 48: a screen's model in one package mapped through a value table; job 48 also
// maps the values of the screen's vector objects of that package.
JobAction ReadValueTable(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The screen, package and model of a value-table job are the design's; before anything is
// stored for the undo, and again in the replay.
void CheckValueTable(const PixelPass& pass, IPattern* design);

}  // namespace veyra::colorinfo::halftone
