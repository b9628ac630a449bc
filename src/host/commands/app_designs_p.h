#pragma once
// The application's hidden designs as the command system uses them for the additional
// designs of commands and jobs.
#include <QString>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_app_itf.h"
#include "platform/com_ptr.h"

namespace veyra::commands {

// The application's object; error 7 when this process has none.
ComPtr<IVeyraAppItf> application();
// An additional design opened for reading (or the hidden design of that path, with one use
// more); may be null when the application gives none.
ComPtr<IPattern> openAdditionalDesign(const QString& path);
// Hands one use of a hidden design back; true when that was its last use.
bool releaseHiddenDesign(IPattern* design);
// Releases a design a job held and, after its last use, closes it without saving and ends it.
void releaseJobDesign(ComPtr<IPattern>& design);

}  // namespace veyra::commands
