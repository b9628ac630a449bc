#pragma once
// Checks of a file to read and of a folder to write, before any reader or writer is chosen:
// the message names the file and the cause (missing, a folder, no permission) rather than
// what the reader of one kind makes of it.
#include <QString>

namespace veyra::app {

// Throws 5126 (missing), 5127 (a folder) or 5128 (unreadable), the path as its text.
void requireReadableFile(const QString& path);
// Throws 5129 when the folder of path cannot take a new file, the folder as its text.
void requireWritableFolder(const QString& path);

}  // namespace veyra::app
