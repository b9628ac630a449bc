/*
 * Keeps a component object's error records behind a spin lock and turns the exception in flight
 * into a stored record or a CVeyraException. Each way of adding a record ends in push, which takes
 * the lock itself; the lock is not recursive, so a caller that already holds it would wait
 * forever. The functions in veyra at the end rely on an exception being in flight and belong
 * inside a catch clause.
 */
#include "qv_error.h"

#include <chrono>
#include <thread>

namespace {
// Ties the lock to a scope, so early returns and a throwing push_back release it too.
struct LockGuard {
  explicit LockGuard(const CQVErrorImpl& s) : store(s) { store.Lock(0); }
  ~LockGuard() { store.Unlock(); }
  const CQVErrorImpl& store;
};
}  // namespace

void CQVErrorImpl::Lock(int sleepMilliseconds) const noexcept {
  for (;;) {
    while (lock_.load(std::memory_order_relaxed) != 0) {
      if (sleepMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMilliseconds));
      else
        std::this_thread::yield();
    }
    // The loop above waits with plain reads; this increment decides. If two threads arrive
    // together, one gets 0 and owns the lock, the other gets 1, takes its increment back and waits
    // again.
    if (lock_.fetch_add(1, std::memory_order_acquire) == 0) return;
    lock_.fetch_sub(1, std::memory_order_release);
  }
}

void CQVErrorImpl::Unlock() const noexcept { lock_.fetch_sub(1, std::memory_order_release); }

// Nobody else may reach a store that is being destroyed: no lock. Every pixel line has one.
CQVErrorImpl::~CQVErrorImpl() = default;

void CQVErrorImpl::push(_QVComError&& record) noexcept {
  try {
    LockGuard g(*this);
    records_.push_back(std::move(record));
  } catch (...) {
    // No memory left for the record: the failure is still reported by E_FAIL.
  }
}

void CQVErrorImpl::AddError(int errNumber, int sourceLine, const char* sourceFileName) noexcept {
  _QVComError r;
  r.inErrNumber = errNumber;
  r.inSourceLineNumber = sourceLine;
  setRecordFileName(r, sourceFileName);
  push(std::move(r));
}

void CQVErrorImpl::AddErrorRecord(_QVComError record) noexcept { push(std::move(record)); }

void CQVErrorImpl::AddErrorFromException(const CVeyraException& e) noexcept {
  try {
    _QVComError r;
    VeyraExc2Error(e, &r);
    push(std::move(r));
  } catch (...) {
  }
}

HRESULT CQVErrorImpl::GetError(int* u_pinErrNumber) {
  LockGuard g(*this);
  if (records_.empty() || !u_pinErrNumber) return E_POINTER;
  *u_pinErrNumber = records_.back().inErrNumber;
  return S_OK;
}

HRESULT CQVErrorImpl::GetAllInfo(_QVComError* u_pComError) {
  LockGuard g(*this);
  if (records_.empty() || !u_pComError) return E_POINTER;
  _QVComError& r = records_.back();
  *u_pComError = std::move(r);
  // The forced terminator keeps the file name a valid C string even when the record filled the
  // whole array.
  u_pComError->szSourceFileName[sizeof u_pComError->szSourceFileName - 1] = 0;
  records_.pop_back();
  return S_OK;
}

std::size_t CQVErrorImpl::errorCount() const {
  LockGuard g(*this);
  return records_.size();
}

namespace veyra {

HRESULT recordCaughtException(CQVErrorImpl& store, const char* fileName, int line, int otherwise) noexcept {
  store.AddErrorRecord(caughtExceptionRecord(fileName, line, otherwise));
  return E_FAIL;
}

void rethrowAsVeyraException(const char* fileName, int line, int replaceWith) {
  const _QVComError record = caughtExceptionRecord(fileName, line);
  if (replaceWith != 0 && record.inErrNumber != CVeyraException::OutOfMemory)
    throw CVeyraException(replaceWith, fileName, line);
  try {
    throw;
  } catch (const CVeyraException&) {
    throw;  // as it is, with the HRESULT it came from
  } catch (...) {
  }
  // Exceptions of other types end here, out of memory among them, even when replaceWith was given.
  throw CVeyraException(record);
}

CVeyraException caughtException(const char* fileName, int line) {
  try {
    rethrowAsVeyraException(fileName, line);
  } catch (const CVeyraException& e) {
    return e;
  }
}

}  // namespace veyra
