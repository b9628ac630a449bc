#pragma once
// The numbered messages of the design documents, and their wait cursor.
#include "ui/widgets/wait_cursor.h"

namespace veyra::app::msg {
inline constexpr int WarningHiddenReopenDenied = 5;  // a hidden design held read-only may not be reopened
inline constexpr int WarningReadOnly = 7;            // the file is read-only
inline constexpr int WarningFolderNotWritable = 29;  // saving: the folder cannot be written
inline constexpr int WarningFileInUse = 47;          // the file is open elsewhere
inline constexpr int QuestionFileExists = 10;        // the file exists: replace it?
inline constexpr int QuestionSaveChanges = 11;       // closing a modified design
inline constexpr int TextWarningTitle = 64;
inline constexpr int TextErrorTitle = 63;
inline constexpr int TextFileNotFound = 162;       // "%s" is the file's name
inline constexpr int TextFolderNotWritable = 497;  // importing: the folder cannot be written
}  // namespace veyra::app::msg

namespace veyra::app {

using widgets::WaitCursor;

}  // namespace veyra::app
