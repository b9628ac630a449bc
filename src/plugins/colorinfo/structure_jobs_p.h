#pragma once
// Job 49: a screen of the command's additional source design (file id 1) becomes the design's
// background structure: a package of that design's size added after the undo data are stored
// (the run asks for its package before the replay, so the package is made when it is asked
// for), whose one model takes the screen's lines. Undo and redo park and take back the package
// through the header (SetUndoRedoInfoForTransformPackage).
#include <memory>

#include "pixel_pass_p.h"

namespace veyra::colorinfo::structurejobs {

inline bool IsStructureJob(int code) { return code == 49; }
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// Before the undo data: the additional design (pass.other) holds an 8-bit screen of the
// recorded number in its first package (else error 4331 or 6) and at least the recorded lines.
void FindTarget(PixelPass& pass);
// The background-structure package made from the additional design, replacing one the design
// had; pass.package its number.
void AddBackground(PixelPass& pass, IPattern* design);

}  // namespace veyra::colorinfo::structurejobs
