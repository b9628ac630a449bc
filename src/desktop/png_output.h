#pragma once
// Writes a PNG so that its name appears only once the file is complete: the file is made
// without a name in the target's folder and linked in at the end; a run that is killed
// leaves nothing behind.
#include <QImage>
#include <QString>

namespace veyra::desktop {

// Throws CVeyraException (5192) when the file cannot be written.
void writePngAtomically(const QImage& image, const QString& target);

}  // namespace veyra::desktop
