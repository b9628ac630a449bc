#pragma once
// The import options remembered per file extension: one settings string per option (0
// combine, 1 invert, 2 rotate) of entries "ext d", the extension in lower case, one blank,
// the digit 0 or 1, with nothing between entries ("tif 1png 0").
#include <QString>
#include <optional>

namespace veyra::selection {

enum ImportOption : unsigned int { ImportOption_Combine = 0, ImportOption_Invert = 1, ImportOption_Rotate = 2 };

// The extension a path's options are kept under: after its last ".", in lower case; none for
// a path without ".", for a design (".ziz") and for one that holds a blank or a digit entry
// could not carry.
std::optional<QString> optionExtension(const QString& path);
// The stored state of `extension`: only a whole entry counts ("tiff 1" says nothing of
// "tif"), and the extension is compared in lower case; none when it has no entry.
std::optional<bool> storedOption(const QString& stored, const QString& extension);
// The string with the entry of `extension` set to `on`: changed in place or appended.
QString withOption(const QString& stored, const QString& extension, bool on);

}  // namespace veyra::selection
