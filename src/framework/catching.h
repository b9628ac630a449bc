#pragma once
// Which catch when. A failure travels as a CVeyraException with a named number (the
// component's error_numbers.h); these are the only places it stops, each with its helper.
//
// | where the failure stops                    | write                                                      |
// |--------------------------------------------|------------------------------------------------------------|
// | an interface method (answers an HRESULT)   | VEYRA_COM_TRY … VEYRA_COM_CATCH(*this) (qv_error.h)        |
// | a helper serving several interface methods | return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, body)  |
// | a constructor                              | a function-try-block ending in VEYRA_CTOR_CATCH            |
// | a window-message or command handler        | VEYRA_HANDLER_TRY … VEYRA_HANDLER_CATCH, handlerGuard      |
// | one named error is an answer               | if (!tolerating(err::X, [&] { … })) … (below)              |
// | best effort where nothing is shown         | bestEffort(VEYRA_SOURCE_FILE, __LINE__, text, body) (below) |
// | clean-up when the work fails               | ScopeExit undo(…); … undo.dismiss(); (scope_exit.h)        |
// | a worker handing the failure on as a value | catch (...) { end = caughtException(file, line); }         |
// | an HRESULT without a record                | catch (...) { return caughtHresult(); }                    |
// | the failure goes on under another number   | catch (...) { rethrowAsVeyraException(file, line, N); }    |
// | out of memory                              | nothing: every mapping above makes it error 1              |
// | a null argument                            | VEYRA_REQUIRE_OUT, VEYRA_REQUIRE_IN, veyra::put            |
// | a getter (one line)                        | return putOut(*this, out, value_); (out_param.h)           |
//
// `ErrorPathScan.NoHandWrittenCatchOfARefusedForm` refuses in new code what these replace: a
// catch that swallows (`catch (...) {}`), that cleans up and rethrows, that logs by itself,
// that filters by number (`if (e.errNumber() != X) throw;`) or throws another number; a
// private check macro (`…_OR_RETURN`, `…_GET`); and an error constant (`constexpr int kErr…`)
// outside the component's error_numbers.h.
#include <QString>
#include <utility>

#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"

namespace veyra {

// Runs body; a CVeyraException of number `tolerated` ends it quietly and answers false, any
// other failure goes on. True when body ran to its end.
template <class Body>
bool tolerating(int tolerated, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const CVeyraException& e) {
    if (e.errNumber() != tolerated) throw;
    return false;
  }
}

// Runs body where a failure may stop only this step (a destructor, a look that can be left
// out, clean-up after a failure already on its way): the failure is logged, `text` followed
// by its number, file and line, and the caller goes on. True when body ran to its end.
template <class Body>
bool bestEffort(const char* fileName, int line, const QString& text, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    logCaughtException(fileName, line, text);
    return false;
  }
}

}  // namespace veyra
