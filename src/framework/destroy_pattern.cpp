#include "framework/destroy_pattern.h"

#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"

namespace veyra {

void DestroyPattern(ComPtr<IPattern>& pattern) {
  if (!pattern) return;
  VEYRA_CHECK(pattern->Destroy(), pattern.Get());
  ComPtr<IFinalDestroy> end;
  const HRESULT hr = pattern->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  // A design that hands out no final-destroy object of its own is asked for the interface:
  // the object must not be used without a reference once the design is released.
  if (hr == E_NOTIMPL)
    VEYRA_CHECK(queryInterface(pattern.Get(), end.ReleaseAndGetAddressOf()), pattern.Get());
  else
    VEYRA_CHECK(hr, pattern.Get());
  if (!end) VEYRA_THROW(CVeyraException::NullPointer);
  pattern = nullptr;
  VEYRA_CHECK(end->FinalDestroy(), end.Get());
}

void CloseAndDestroyPattern(ComPtr<IPattern>& pattern, std::exception_ptr failure) {
  if (!pattern) return;
  const HRESULT closed = pattern->CloseFile(0);
  if (FAILED(closed) && !failure) {
    try {
      MakeException(closed, pattern.Get(), VEYRA_SOURCE_FILE, __LINE__);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  try {
    DestroyPattern(pattern);
  } catch (...) {
    if (!failure) throw;
  }
  pattern = nullptr;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace veyra
