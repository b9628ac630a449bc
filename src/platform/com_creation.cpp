/*
 * Maps the exception of a failed creation to an HRESULT and parks both in a thread-local slot,
 * which the next take empties whether or not its code matches.
 */
#include "com_creation.h"

#include <new>

namespace veyra {

namespace {
struct KeptFailure {
  std::exception_ptr failure;
  HRESULT hr = S_OK;
};
thread_local KeptFailure t_kept;
}  // namespace

HRESULT creationFailed() noexcept {
  HRESULT hr = E_FAIL;
  try {
    // With no exception in flight this rethrow ends in std::terminate.
    throw;
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  } catch (...) {
  }
  t_kept.failure = std::current_exception();
  t_kept.hr = hr;
  return hr;
}

void clearCreationFailure() noexcept { t_kept = KeptFailure{}; }

std::exception_ptr takeCreationFailure(HRESULT hr) noexcept {
  KeptFailure kept = std::exchange(t_kept, KeptFailure{});
  return kept.hr == hr ? std::move(kept.failure) : std::exception_ptr{};
}

}  // namespace veyra
