#pragma once
// The vector tools' wait cursor is the shared one (shown only where there is a screen).
#include "ui/widgets/wait_cursor.h"

namespace veyra::vector_tools {
using widgets::WaitCursor;
}  // namespace veyra::vector_tools
