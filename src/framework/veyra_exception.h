#pragma once
// The exception that carries a failure inside a component, and the error record it
// becomes at the component's boundary.
#include <QString>
#include <array>
#include <exception>

#include "error_numbers.h"
#include "platform/log_hook.h"
#include "platform/unknown.h"

// One error record, as IQVError hands it out. In memory only, so the text is a QString
// (null and empty kept apart, as the callers rely on).
struct _QVComError {
  int inErrNumber = 0;
  int inFileExceptionCause = 0;
  int inModuleNumber = 0;
  QString bstrLangIndependant;
  std::array<int, 5> ainAdditionalInfo{};
  int inSourceLineNumber = 0;
  char szSourceFileName[25] = {};
};

// Copies at most 24 characters of name into the record's file field, zero-filled.
void setRecordFileName(_QVComError& record, const char* name);

class CVeyraException : public std::exception {
 public:
  // General error numbers every component shares.
  static constexpr int OutOfMemory = veyra::framework::err::OutOfMemory;
  static constexpr int Unexpected = veyra::framework::err::Unexpected;
  static constexpr int NullPointer = veyra::framework::err::NullPointer;
  static constexpr int NotConvertibleTo8Bit = veyra::framework::err::NotConvertibleTo8Bit;

  CVeyraException(int errNumber, const char* sourceFile, int line, QString text = {});
  explicit CVeyraException(const _QVComError& record);

  int errNumber() const { return record_.inErrNumber; }
  int fileExceptionCause() const { return record_.inFileExceptionCause; }
  int moduleNumber() const { return record_.inModuleNumber; }
  const QString& text() const { return record_.bstrLangIndependant; }
  const char* sourceFile() const { return record_.szSourceFileName; }
  int line() const { return record_.inSourceLineNumber; }
  const std::array<int, 5>& additionalInfo() const { return record_.ainAdditionalInfo; }
  // The HRESULT the failure came from, or E_FAIL for the component's own failures.
  HRESULT hresult() const { return hr_; }

  CVeyraException& setFileExceptionCause(int cause);
  CVeyraException& setModuleNumber(int module);
  CVeyraException& setAdditionalInfo(int index, int value);
  CVeyraException& setText(QString text);
  CVeyraException& setHresult(HRESULT hr);

  // The record as the text manager shows it and as an error store keeps it.
  const _QVComError& record() const { return record_; }

  const char* what() const noexcept override;

 private:
  _QVComError record_;
  HRESULT hr_ = E_FAIL;
  mutable std::string what_;
};

// Fills a record from an exception; the text is an independent copy.
void VeyraExc2Error(const CVeyraException& e, _QVComError* record);

// The one mapping of a caught failure to an error record, called inside a catch clause: a
// CVeyraException gives its own record, out of memory error 1 and anything else error 3 (or
// `otherwise`, where a component answers its own number), both with fileName and line.
// Never throws.
namespace veyra {
_QVComError caughtExceptionRecord(const char* fileName, int line, int otherwise = CVeyraException::Unexpected) noexcept;

// The same mapping for callers that answer an HRESULT without a record: E_OUTOFMEMORY for a
// failure out of memory (error 1), E_FAIL for any other.
HRESULT caughtHresult() noexcept;
}  // namespace veyra

// Throws the exception for a failed call of `callee`: with the callee's newest error
// record when it offers IQVError and has one; without a callee (a failed creation), with
// the record of the CVeyraException that failed the creation on this thread; otherwise
// with a number made from hr (1 for E_OUTOFMEMORY, 3 otherwise; the HRESULT in the first
// additional integer).
[[noreturn]] void MakeException(HRESULT hr, IUnknown* callee, const char* sourceFile = "", int line = 0);

#define VEYRA_SOURCE_FILE (::GetSourceFileName(__FILE__))

// Throws a component's own failure with this source file and line.
#define VEYRA_THROW(errNumber) throw CVeyraException((errNumber), VEYRA_SOURCE_FILE, __LINE__)
#define VEYRA_THROW_TEXT(errNumber, text) throw CVeyraException((errNumber), VEYRA_SOURCE_FILE, __LINE__, (text))

// An out parameter the caller must give: error 7 with this file and line when it is null.
#define VEYRA_REQUIRE_OUT(p)                             \
  do {                                                   \
    if (!(p)) VEYRA_THROW(CVeyraException::NullPointer); \
  } while (0)

// An object or buffer the caller must pass in: the same error 7. Use where an interface answers
// error 7; where it answers E_POINTER, return that.
#define VEYRA_REQUIRE_IN(p) VEYRA_REQUIRE_OUT(p)

// Turns a failed HRESULT of a called component into an exception with its record.
#define VEYRA_CHECK(hrExpr, callee)                                                         \
  do {                                                                                      \
    const HRESULT veyraHr_ = (hrExpr);                                                      \
    if (FAILED(veyraHr_)) ::MakeException(veyraHr_, (callee), VEYRA_SOURCE_FILE, __LINE__); \
  } while (0)
