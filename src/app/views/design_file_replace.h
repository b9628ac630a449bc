#pragma once
// Putting a command's result file in place of a design file (the backup and the
// replacement at a command's end): at no moment is there no design at the name, and on any failure the original stays.
#include <QString>

namespace veyra::views {

// The backup of a design file: the path up to the last "." of the file name (the whole path
// when the name has none; a dot in a folder name does not count), the text, ".ziz".
QString BackupNameOf(const QString& designPath, const QString& text);

// The file `temporary` takes the name `design`. With a non-empty `backup`, a file at `design`
// is first kept under `backup` (a hard link, or a copy where links fail; an older backup of
// that name is replaced); without one, the old file goes when the new one takes its name.
// The new file is moved by rename(2), atomic on one file system; from another file system it
// is first copied into the design's folder under a temporary name. The file and the folder
// are synced. A missing `temporary` is refused before anything changes. Throws
// CVeyraException; the file at `design` is then the one that was there before.
void ReplaceDesignFileOnDisk(const QString& design, const QString& temporary, const QString& backup);

}  // namespace veyra::views
