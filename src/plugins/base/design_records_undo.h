#pragma once
// The undo of a command that rewrites a design's comments and raw data (the drop, the file
// properties): both tag objects copied whole into the command's undo or redo storage, or back
// from it, comments first.
#include "plugins/base/plugin_impl.h"

namespace veyra {

// The design is the one of handle h; a missing design or record is error 7.
void copyCommentsAndRawData(CPlugInImpl& plugIn, _CmdHandle h, bool undo, bool toStorage);

}  // namespace veyra
