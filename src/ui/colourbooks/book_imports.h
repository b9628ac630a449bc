#pragma once
// What the colour-book list and the browser's import share: the answer to a book name that is
// already taken, and the import of every book of an XML file.
#include <QString>
#include <functional>
#include <optional>

namespace veyra::swatchery {

// Asks a name prefilled with the initial text; none after Cancel.
using NamePrompt = std::function<std::optional<QString>(const QString& initial)>;

enum class Conflict { Replaced, Renamed, Cancelled };

// A book of that name exists (question 224 with Yes, No and Cancel): Yes removes it and
// imports under its name; No asks for another name until one is not empty and imports under
// it (a failed import is shown and the name asked again); Cancel ends.
Conflict resolveImportConflict(const QString& book, const NamePrompt& ask, const std::function<void()>& remove,
                               const std::function<void(const QString&)>& importAs);

// Every book of an XML file into the published database, in file order: a new name goes in
// as it is, a taken one through resolveImportConflict (Cancel leaves the rest of the file).
// A file that is no colour-book file gets warning 436 naming it; other failures are shown.
// Failures end the file, not the caller's loop.
void importXmlColorBooks(const QString& path, const NamePrompt& ask,
                         const std::function<void(const QString&)>& removeBook);

}  // namespace veyra::swatchery
