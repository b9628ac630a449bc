#pragma once
// New identifiers of designs and their text form in the XML extract.
#include <QString>
#include <optional>

#include "platform/guid.h"

namespace veyra::pattern {

// A random identifier; none when the system could not make one.
std::optional<GUID> newGuid();
// 36 lower-case hexadecimal characters with dashes, no braces.
QString guidText(const GUID& g);

}  // namespace veyra::pattern
