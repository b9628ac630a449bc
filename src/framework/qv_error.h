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
#include <deque>
#include <new>

#include "platform/com_object.h"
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
  std::deque<_QVComError> records_;
};

#define VEYRA_COM_TRY try {
// Out of memory becomes error 1, any foreign exception error 3, with this file and line.
#define VEYRA_COM_CATCH(store) VEYRA_COM_CATCH_AS(store, VEYRA_SOURCE_FILE, __LINE__)

// The same with the file name and line given, for shared helpers that record the failure
// under a fixed name and the line of the method they serve.
#define VEYRA_COM_CATCH_AS(store, fileName, line)                              \
  }                                                                           \
  catch (const CVeyraException& veyraExc_) {                                  \
    (store).AddErrorFromException(veyraExc_);                                 \
    return E_FAIL;                                                            \
  }                                                                           \
  catch (const std::bad_alloc&) {                                             \
    (store).AddError(CVeyraException::OutOfMemory, (line), (fileName));       \
    return E_FAIL;                                                            \
  }                                                                           \
  catch (...) {                                                               \
    (store).AddError(CVeyraException::Unexpected, (line), (fileName));        \
    return E_FAIL;                                                            \
  }

// Constructors cannot return an HRESULT: out of memory and foreign exceptions are
// rethrown as CVeyraException 1 and 3 (use in a function-try-block of the constructor).
#define VEYRA_CTOR_CATCH                                              \
  catch (const CVeyraException&) {                                    \
    throw;                                                            \
  }                                                                   \
  catch (const std::bad_alloc&) {                                     \
    throw CVeyraException(CVeyraException::OutOfMemory, VEYRA_SOURCE_FILE, __LINE__); \
  }                                                                   \
  catch (...) {                                                       \
    throw CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__); \
  }
