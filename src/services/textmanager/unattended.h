#pragma once
// Whether messages are answered without a window: while the application runs a
// background job, or when no window system runs at all.
namespace veyra::textmanager {

// The application installs the question it answers from its command line; without one
// the program counts as interactive.
using BackgroundJobModeQuery = bool (*)();
void setBackgroundJobModeQuery(BackgroundJobModeQuery query);

bool isUnattended();

// Errors shown in the critical error dialog rather than a message box.
bool isCriticalError(int errNumber);

}  // namespace veyra::textmanager
