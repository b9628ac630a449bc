#pragma once
// Jobs 20, 21, 22, 29 and 30: models of screens or a package's picture stored compressed or
// expanded. The replay finds each model whose form changes and tells the design's observers;
// the run then writes every line of such a model into a temporary model of the new form (the
// model's pixmap type swapped), which takes the model's place.
#include <memory>

#include "pixel_pass_p.h"

namespace veyra::colorinfo::compress {

inline bool IsCompressJob(int code) { return (code >= 20 && code <= 22) || code == 29 || code == 30; }

// Reads the job's fields (its code already read); jobs 29 and 30 also change the properties
// their change mask names.
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);

// Whether the job has a compress pass (29 and 30 only when their change mask asks for one).
bool HasPass(const PixelPass& pass);
// The models whose form the replay changed.
bool SelectsModel(const PixelPass& pass, unsigned short package, unsigned short model);
// Jobs 20 and 29 on screen 0 work on the background structure's package, read through the
// secondary-package calls.
bool OnBackground(const PixelPass& pass);
// That package when the job has a pass on it and the design has a background structure, else -1.
short BackgroundPackage(const PixelPass& pass, IPattern* design);
// The background structure's lines (the width of its raw data), 0 without one.
unsigned int BackgroundLines(IPattern* design);
// Line n of the model being filtered (source) into the line of its new form.
void Line(const PixelPass& pass, int n, ILineData* line, IImageModel* source);
// After the lines of model m of package p: the design's observers hear of its new form.
void AfterModel(const PixelPass& pass, IPattern* design, unsigned short p, unsigned short m);

}  // namespace veyra::colorinfo::compress
