#pragma once
// The file an import writes its design into, beside the target, which takes the target's
// name only once the import is complete: "<design>.import-<pid>-<n>.ziz", its companions
// "<that>.tmp" and "<that>.tag". A killed import leaves them behind; the process number in
// the name tells whose they are.
#include <QString>

namespace veyra::app {

// A new empty side file of this process beside target, its name free; empty when none can
// be created.
QString createImportSideFile(const QString& target);

// Removes the side files and companions in folder of imports whose process no longer runs;
// those of running processes and every other file stay.
void removeStaleImportFiles(const QString& folder);

}  // namespace veyra::app
