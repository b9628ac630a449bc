/*
 * Turns one object's percentage into progress over the whole run.
 */
#include "render_progress.h"

namespace veyra::print::colouring_preview {

bool CRenderProgress::Step(int percent) {
  if (count_ == 0) return false;
  // Whole division: with 3 objects the share is 33, and index 1 at 50 percent gives 49.
  const int share = 100 / count_;
  overall_ = static_cast<int>(share * percent * 0.01 + index_ * share);
  current_ = percent;
  return StopRequested();
}

void CRenderProgress::Show(bool show) {
  if (show) return;
  Step(0);
  SetIndex(0);
}

}  // namespace veyra::print::colouring_preview
