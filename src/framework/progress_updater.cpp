/*
 * Reports one value, then polls the cancel keys even when there is no progress object or it
 * already asked to stop.
 */
#include "framework/progress_updater.h"

#include "framework/interfaces/progress.h"
#include "framework/veyra_exception.h"
#include "platform/cancel_keys.h"

bool CProgressUpdater::Update(unsigned int value) {
  char abort = 0;
  if (progress_) VEYRA_CHECK(progress_->UpdateProgress(cmdId_, 0, value, QString(), &abort), progress_);
  const bool cancelKey = veyra::cancelKeyRequested();
  return abort != 0 || cancelKey;
}
