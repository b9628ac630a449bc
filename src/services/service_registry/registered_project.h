#pragma once
// The project a published time registration names for a design's raw data.
#include <optional>

#include "platform/guid.h"

namespace veyra {

enum class RegisteredProject {
  Current,  // the project the user works on now
  Default,  // the project of a design opened for its pixels alone
};

// The project the published time registration names; none when none is published or it names
// none (E_NOTIMPL). Any other failure is thrown with the registration's record.
std::optional<GUID> registeredProject(RegisteredProject which);

}  // namespace veyra
