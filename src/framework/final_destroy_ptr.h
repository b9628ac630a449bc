#pragma once
// The holder of a component with final destroy: when it lets go, the component is told
// Destroy, the holder's reference goes, then FinalDestroy gives back the component's
// self-references (see plugin_end.h).
//
//   CFinalDestroyPtr<IVeyraCommand> command(created);   // takes a reference
//   command.reset();                                     // ends it; throws on a failure
//
// The destructor ends the held component too, but never throws: a failure there is logged
// with its record and kept for lastFailure().
#include <optional>
#include <utility>

#include "framework/handler_catch.h"
#include "framework/plugin_end.h"
#include "platform/com_ptr.h"

namespace veyra {

// Logs the record of a tear-down that failed in a destructor.
void logFailedFinalDestroy(const _QVComError& record) noexcept;

template <class T>
class CFinalDestroyPtr {
 public:
  CFinalDestroyPtr() = default;
  explicit CFinalDestroyPtr(T* p) : held_(p) {}
  explicit CFinalDestroyPtr(ComPtr<T> p) : held_(std::move(p)) {}
  CFinalDestroyPtr(const CFinalDestroyPtr&) = delete;
  CFinalDestroyPtr& operator=(const CFinalDestroyPtr&) = delete;
  ~CFinalDestroyPtr() { resetNoThrow(); }

  T* operator->() const { return held_.Get(); }
  T* Get() const { return held_.Get(); }
  explicit operator bool() const { return static_cast<bool>(held_); }

  // Ends the held component (nothing without one) and takes p. Throws CVeyraException with
  // the failing callee's record; the pointer is empty afterwards in every case.
  void reset(ComPtr<T> p = nullptr) {
    ComPtr<T> old = std::exchange(held_, std::move(p));
    if (old) finalDestroy(old);
  }

  // The same without throwing: a failure is logged and kept. Answers whether it ended well.
  bool resetNoThrow() noexcept {
    try {
      reset();
      return true;
    } catch (const CVeyraException& e) {
      failure_ = e.record();
    } catch (...) {
      failure_ = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__);
    }
    logFailedFinalDestroy(*failure_);
    return false;
  }

  // The record of the last tear-down that failed without throwing, if any.
  const std::optional<_QVComError>& lastFailure() const { return failure_; }

 private:
  ComPtr<T> held_;
  std::optional<_QVComError> failure_;
};

}  // namespace veyra
