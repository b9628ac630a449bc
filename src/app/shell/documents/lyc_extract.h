#pragma once
// A compressed design (".lyc"): a zip archive whose first entry is the design file.
#include <QString>

namespace veyra::app {

// Writes the archive's first entry into outPath (created or truncated); every byte is
// checked against the archive's length and checksum. A damaged or truncated archive throws
// CVeyraException 5010 naming the archive.
void extractFirstEntry(const QString& archive, const QString& outPath);

}  // namespace veyra::app
