#pragma once
// The catch of window-message and command handlers (no interface boundary to return an
// HRESULT through): a failure is shown to the user through the text manager's error
// dialog and the handler returns normally.
//
//   void CFooDialog::onApply() {
//     VEYRA_HANDLER_TRY
//       ...
//     VEYRA_HANDLER_CATCH
//   }
//
// A CVeyraException is shown with its own record; out of memory becomes error 1 and any
// other exception error 3, both with the catching file and line. Without a published text
// manager nothing is shown.
#include <utility>

#include "framework/veyra_exception.h"

namespace veyra {

// Called inside a catch clause: shows the exception in flight. Never throws; a display
// that fails itself is logged.
void showCaughtException(const char* fileName, int line) noexcept;

// Called inside a catch clause where nothing may be shown (mouse moves, the wheel): the
// exception in flight is logged, `text` followed by its number, file and line.
void logCaughtException(const char* fileName, int line, const QString& text) noexcept;

// Runs body under the handler catch; fileName names the handler's source in the record.
template <class Body>
void handlerGuard(const char* fileName, int line, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    showCaughtException(fileName, line);
  }
}

}  // namespace veyra

#define VEYRA_HANDLER_TRY try {
#define VEYRA_HANDLER_CATCH                                    \
  }                                                            \
  catch (...) {                                                \
    ::veyra::showCaughtException(VEYRA_SOURCE_FILE, __LINE__); \
  }
