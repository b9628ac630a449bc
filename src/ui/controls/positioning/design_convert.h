#pragma once
// A foreign picture file made into a design file beside it (or where the user chooses when
// its folder cannot be written), through the import filter of its kind.
#include <QString>

namespace veyra::controls::positioning {

// The design file made from source, empty when the conversion failed or was cancelled (the
// user was told why). options: the import's rotate and invert bytes. An existing design of
// that name is replaced only once the new one is complete.
QString convertToDesign(const QString& source, const char options[2]);

}  // namespace veyra::controls::positioning
