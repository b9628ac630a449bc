#pragma once
// The interface boundary of the controls: a failure is shown to the user (the handler catch)
// and the method answers E_FAIL; otherwise S_OK.
#include "framework/handler_catch.h"

namespace veyra::widgets {

template <class Body>
HRESULT shownAtBoundary(const char* fileName, int line, Body&& body) noexcept {
  HRESULT hr = E_FAIL;
  handlerGuard(fileName, line, [&] {
    body();
    hr = S_OK;
  });
  return hr;
}

}  // namespace veyra::widgets
