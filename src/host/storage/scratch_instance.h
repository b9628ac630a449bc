#pragma once
// Scratch folders per running instance. Each process keeps its scratch files (parameter
// and undo storage files, previews, new designs) in a folder of its own below the
// configured scratch folder, "veyra-<pid>-<random>/", beside a lock file of the same name
// with ".lock" that the process holds locked (flock) for its whole life. A folder whose
// lock can be taken belongs to an instance that is no longer running.
#include <QString>

namespace veyra::storage {

// This process's folder below the configured one (made on first use), ending with '/'.
// Error 4583 when it cannot be made or locked.
QString instanceScratchDir(const QString& configuredDir);

// Start-up clean-up: removes the scratch files of instances no longer running, then their
// folders and lock files. Design files ("*.ziz" and their companions) are never removed; a
// folder that still holds any is kept and logged. Folders of running instances and the
// configured folder's own files are not touched. Deletions that fail are logged and skipped.
void removeStaleScratch(const QString& configuredDir);

}  // namespace veyra::storage
