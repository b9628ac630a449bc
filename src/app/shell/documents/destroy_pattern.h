#pragma once
// The shell ends its designs through the framework's one orderly way.
#include "framework/destroy_pattern.h"

namespace veyra::app {
using veyra::CloseAndDestroyPattern;
using veyra::DestroyPattern;
}  // namespace veyra::app
