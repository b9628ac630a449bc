#pragma once
// The two scratch files of a command: their names and their creation. Both archives remove
// their file when they are released; the command manager owns them.
#include <QString>

#include "platform/com_ptr.h"
#include "tagfile/bin_archiver.h"

namespace veyra::storage {

// Additional information of an error raised while a scratch file is created.
inline constexpr int kScratchFileCreationInfo = 4122;

// "<dir>Parameter_<id>.par"; dir ends with a separator.
QString parameterFileName(const QString& scratchDir, unsigned int cmdId);
// "<dir>UndoStorage_<id>.sto" for a plug-in command id, "<dir>UndoStorage_E<id - 0x7FFFFFFF>.sto"
// for a vector command id; the id 0xFFFFFFFF is error 6.
QString undoStorageFileName(const QString& scratchDir, unsigned int cmdId);

// A new, empty parameter archive of the command (created read-write, exclusive).
ComPtr<CBinFileArchiver> createParameterArchive(const QString& scratchDir, unsigned int cmdId);
// A new undo storage archive of the command holding its entry count 0.
ComPtr<CBinFileArchiver> createUndoStorageArchive(const QString& scratchDir, unsigned int cmdId);

}  // namespace veyra::storage
