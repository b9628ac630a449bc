#pragma once
// The preview copies of an open command's designs, made on the user-interface thread for its
// next preview job.
#include "active_plugin.h"
#include "preview_areas_p.h"
#include "thread_param.h"

namespace veyra::commands {

// Locks the record's design with its dialog's id while it computes the preview rectangles,
// puts a preview copy of every design at the record's source positions (the old copies are
// let go) and tells the view; the job gets the display mode, the main design's source
// rectangle and the copies. Throws CVeyraException.
void preparePreviewJob(CActivePlugIn& record, CThreadParam& job, bool refresh);

}  // namespace veyra::commands
