#pragma once
// The error records every component object keeps and hands out through IQVError, and
// the catch convention of every interface method.
//
//   HRESULT CFoo::Bar() {
//     VEYRA_COM_TRY
//       ...
//     VEYRA_COM_CATCH(*this)
//   }
#include <atomic>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/com_interfaces.h"
#include "platform/com_ptr.h"
#include "veyra_exception.h"

struct IQVError : IUnknown {
  VEYRA_INTERFACE(IQVError, IUnknown, "{A5B3B521-A321-11D3-8213-00508B03223A}")
  // The newest record's number; the record stays. E_POINTER when there is none.
  virtual HRESULT GetError(int* u_pinErrNumber) = 0;
  // The newest record, which is removed. E_POINTER when there is none.
  virtual HRESULT GetAllInfo(_QVComError* u_pComError) = 0;
};

// The store, as a base of the owning component class (listed among its ComObject bases).
// Records are kept newest last; readers take them newest first.
class CQVErrorImpl : public IQVError {
 public:
  using com_interfaces = veyra::Interfaces<IQVError>;

  HRESULT GetError(int* u_pinErrNumber) override;
  HRESULT GetAllInfo(_QVComError* u_pComError) override;

  // Never throw: they run inside catch clauses at the interface boundary.
  void AddError(int errNumber, int sourceLine, const char* sourceFileName) noexcept;
  void AddErrorFromException(const CVeyraException& e) noexcept;
  void AddErrorRecord(_QVComError record) noexcept;

  // A light spin lock: sleepMilliseconds 0 yields between tries.
  void Lock(int sleepMilliseconds) const noexcept;
  void Unlock() const noexcept;

  std::size_t errorCount() const;

 protected:
  CQVErrorImpl() = default;
  virtual ~CQVErrorImpl();

 private:
  void push(_QVComError&& record) noexcept;

  mutable std::atomic<int> lock_{0};
  // Newest last, taken from the back. Every line of a cache carries a store: an empty one
  // allocates nothing, so making and ending lines by the thousand costs no memory calls.
  std::vector<_QVComError> records_;
};

namespace veyra {

// The one catch of every interface boundary, called inside a catch clause: the exception
// in flight becomes a record in store (a CVeyraException as it is, out of memory error 1,
// anything else error 3 with fileName and line) and the method answers E_FAIL.
// `otherwise` is the number of a failure that is neither (a component's own, where its
// methods answer one).
HRESULT recordCaughtException(CQVErrorImpl& store, const char* fileName, int line,
                              int otherwise = CVeyraException::Unexpected) noexcept;

// The same for code that must go on throwing (constructors, conversion layers): the
// exception in flight is rethrown as a CVeyraException; out of memory stays error 1, a
// CVeyraException stays as it is unless replaceWith is given, anything else becomes
// replaceWith (error 3 when none is given). The record is the one caughtExceptionRecord
// makes.
[[noreturn]] void rethrowAsVeyraException(const char* fileName, int line, int replaceWith = 0);

// The exception in flight as a value, for code that hands it on (a worker's end record): the
// CVeyraException rethrowAsVeyraException would throw.
CVeyraException caughtException(const char* fileName, int line);

// Runs body under the boundary's catch, for helpers that serve several interface methods
// (settings groups, observer forwarding). A body that returns nothing answers S_OK.
template <class Body>
HRESULT comGuard(CQVErrorImpl& store, const char* fileName, int line, Body&& body) noexcept {
  try {
    if constexpr (std::is_same_v<decltype(body()), void>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (...) {
    return recordCaughtException(store, fileName, line);
  }
}

}  // namespace veyra

#define VEYRA_COM_TRY try {
#define VEYRA_COM_CATCH(store)                                                   \
  }                                                                              \
  catch (...) {                                                                  \
    return ::veyra::recordCaughtException((store), VEYRA_SOURCE_FILE, __LINE__); \
  }

// Constructors cannot return an HRESULT: use in a function-try-block of the constructor.
#define VEYRA_CTOR_CATCH                                           \
  catch (...) {                                                    \
    ::veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__); \
  }
