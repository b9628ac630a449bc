#pragma once
// The worker routine: runs one job of a command for its record, on a worker thread of its
// own or, for a foreground job, on the calling thread. 0 when the job ended without an
// error, 1 when it ended with one (stored in the record).
#include "thread_param.h"

namespace veyra::commands {

int runJob(CThreadParam& job);

// Additional information on the error of a failed job.
inline constexpr int kInfoUndo = 4180;
inline constexpr int kInfoRedo = 4181;
inline constexpr int kInfoPreview = 4182;
inline constexpr int kInfoDo = 4183;
inline constexpr int kInfoRollback = 4184;
inline constexpr int kInfoImport = 4185;
inline constexpr int kInfoExport = 4186;

// Module indices of the two built-in commands.
inline constexpr int kImportIndex = -2;
inline constexpr int kExportIndex = -3;

// Puts info into the first free additional value of the record.
void addInfo(CVeyraException& e, int info);

}  // namespace veyra::commands
