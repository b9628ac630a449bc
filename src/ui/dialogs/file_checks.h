#pragma once
// Checks of a file a dialog or a document is about to write.
#include <QString>

namespace veyra::dialogs {

// Whether two paths name one file: equality of canonical paths (links and "." resolved);
// a file that does not exist yet compares by its cleaned absolute path. Two empty paths are
// the same, an empty and a given one are not.
bool samePath(const QString& a, const QString& b);
// An existing file whose owner may not write it (the read-only attribute), whoever asks.
bool isReadOnlyFile(const QString& path);

}  // namespace veyra::dialogs
