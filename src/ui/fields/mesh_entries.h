#pragma once
// The mesh list of the output pages: the meshes a screen maker offers, and what of a typed
// mesh counts (its leading digits).
#include <QString>
#include <QStringList>

namespace veyra::fields {

QStringList meshEntries();
// The leading digits of a typed mesh; *stopped tells that another character ended them.
QString meshDigits(const QString& typed, bool* stopped = nullptr);

}  // namespace veyra::fields
