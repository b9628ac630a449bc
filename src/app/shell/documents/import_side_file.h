#pragma once
// The file an import writes beside an existing design, which takes the design's place only
// once the import is complete: "<design>.import-<pid>-<n>.ziz", its companions "<that>.tmp"
// and "<that>.tag". A killed import leaves them behind; the process number in the name tells
// whose they are.
#include <QString>

namespace veyra::app {

// A new empty side file of this process beside target, its name free; empty when none can
// be created.
QString createImportSideFile(const QString& target);

// Removes the side files and companions in folder of imports whose process no longer runs;
// those of running processes and every other file stay.
void removeStaleImportFiles(const QString& folder);

}  // namespace veyra::app
