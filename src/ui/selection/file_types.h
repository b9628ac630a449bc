#pragma once
// The file type list of the selection dialogs: the filter text ("description\npattern\n"
// pairs, "#" anywhere and dropped) turned into Qt name filters, and what the dialogs read of a
// type: its pattern, its extension, the position of a stored pattern.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veyra::selection {

struct FileType {
  QString description;
  QString pattern;  // ";"-joined, as "*.tif;*.tiff"
};

// Every complete pair of the text; a description without its pattern line is dropped.
QList<FileType> parseFilterText(const QString& text);
// "description (*.a *.b)": a description that ends in a bracketed part has it replaced.
QString nameFilterOf(const FileType& type);
QStringList nameFiltersOf(const QList<FileType>& types);

// The 1-based position of the first type whose pattern is `pattern`, the place after the last
// type for an empty text (the list's ending empty pair), 0 when none.
int typeIndexOf(const QList<FileType>& types, const QString& pattern);
// The pattern at a 1-based position, empty outside the list.
QString patternAt(const QList<FileType>& types, int position);

// The type's extension as the save options read it: the description's text from the first
// "*" to the next ")" (".tif" for "TIFF (*.tif)"); empty when it has neither.
QString extensionOfDescription(const QString& description);
// What a saved name gets appended: the type's first pattern without its "*"s, nothing for
// "*" or "*.*" and nothing when the name holds it already.
QString withTypeExtension(const QString& name, const QString& pattern);

// The entry for every supported type: the description of `allText` before the character that
// precedes its first "(", the patterns of `types` joined with ";" and ";*.ziz" at the end.
FileType allSupportedType(const QString& allText, const QList<FileType>& types);

// The folder remembered after a file dialog: of the last of the "|"-joined names, the part
// before its last "/"; none for an empty result.
std::optional<QString> rememberedFolder(const QString& result);

// Sorted by UTF-16 code units when combining two or more, else as chosen.
QStringList orderedNames(QStringList names, bool combine);

}  // namespace veyra::selection
