#pragma once
// Jobs 35 and 36: screens converted between two levels and 256 shades (halftone_jobs.cpp).
#include <memory>

#include "pixel_pass_p.h"

namespace veyra::tintwise::halftone {

JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The screens the job converts, before the run.
void FindTarget(PixelPass& pass, IPattern* design);
// The models whose lines become two-level: those of the converted screens, in every package.
bool SelectsModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model);

}  // namespace veyra::tintwise::halftone
