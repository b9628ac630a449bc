#pragma once
// A file written beside its target and put in the target's place only once it is complete,
// so a failed write never touches the previous file.
#include <QString>

namespace veyra::pattern {

// A free name in the target's folder for the file that will replace it.
QString freePathBeside(const QString& target);

// Removes the files beside the target that saves of processes no longer running left
// behind (killed before their rename); files of running processes and any other file stay.
void removeStaleFilesBeside(const QString& target);

// Writes the file's data to the disk; a failure is a write error naming the path.
void syncToDisk(const QString& path);
// Makes a rename into path's folder stand on the disk; a folder that cannot be synced still
// holds the complete file.
void syncFolder(const QString& path);

// The new file beside the target; removed at the end unless it was taken over.
struct NewFileBeside {
  QString path;
  bool keep = false;
  ~NewFileBeside();
};

// Syncs the written file, renames it over the target and syncs the folder, so the target
// is either the old file or the whole new one, also after a crash.
void replaceTarget(NewFileBeside& written, const QString& target);

}  // namespace veyra::pattern
