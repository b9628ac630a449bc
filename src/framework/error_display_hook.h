#pragma once
// How the framework shows an error record to the user without depending on the text
// manager, which lives in a higher layer: the service registry installs a function here
// when it loads that hands the record to the published text manager's SetErrorDialogExt.
#include "framework/veyra_exception.h"

namespace veyra {

// Shows one error record (or logs it where no one is there to see it). May throw.
using ErrorRecordDisplay = void (*)(const _QVComError& record);

// Installs the display function; null removes it. Returns the one installed before.
ErrorRecordDisplay setErrorRecordDisplay(ErrorRecordDisplay display) noexcept;

// The installed display function, or null.
ErrorRecordDisplay errorRecordDisplay() noexcept;

}  // namespace veyra
