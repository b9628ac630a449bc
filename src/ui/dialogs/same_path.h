#pragma once
// Whether two paths name one file: equality of canonical paths (links and "." resolved);
// a file that does not exist yet compares by its cleaned absolute path. Two empty paths are
// the same, an empty and a given one are not.
#include <QString>

namespace veyra::dialogs {

bool samePath(const QString& a, const QString& b);

}  // namespace veyra::dialogs
