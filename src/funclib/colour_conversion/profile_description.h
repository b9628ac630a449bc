#pragma once
// The name an ICC profile gives itself (its description tag), for showing which profile is in
// use where the file's own name says nothing (a copy the program keeps of a display's profile).
#include <QString>

namespace veyra::colour_conversion {

// The English description of the profile in FILE; empty when the file is no profile or has none.
QString profileDescription(const QString& file);

}  // namespace veyra::colour_conversion
