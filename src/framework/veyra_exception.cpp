/*
 * Carries a failure from a failed call inside a component to the record or HRESULT that leaves it.
 * MakeException throws a CVeyraException, taking over an existing record where it can get one and
 * making a general one otherwise. At the other end caughtExceptionRecord turns the exception in
 * flight into a record, and caughtHresult reduces that record to a code. Both need an active
 * exception, so they belong inside a catch clause.
 */
#include "veyra_exception.h"

#include <cstring>
#include <new>

#include "platform/com_creation.h"
#include "qv_error.h"

void setRecordFileName(_QVComError& record, const char* name) {
  std::memset(record.szSourceFileName, 0, sizeof record.szSourceFileName);
  // strncpy does not terminate a name it cuts; the byte left out of the count stays zero from the
  // memset and ends it.
  if (name) std::strncpy(record.szSourceFileName, name, sizeof record.szSourceFileName - 1);
}

CVeyraException::CVeyraException(int errNumber, const char* sourceFile, int line, QString text) {
  record_.inErrNumber = errNumber;
  record_.inSourceLineNumber = line;
  record_.bstrLangIndependant = std::move(text);
  setRecordFileName(record_, GetSourceFileName(sourceFile ? sourceFile : ""));
}

CVeyraException::CVeyraException(const _QVComError& record) : record_(record) {
  // A record passed in bypasses setRecordFileName, so its name may fill the whole field; what()
  // reads it as a C string.
  record_.szSourceFileName[sizeof record_.szSourceFileName - 1] = 0;
}

CVeyraException& CVeyraException::setFileExceptionCause(int cause) {
  record_.inFileExceptionCause = cause;
  return *this;
}
CVeyraException& CVeyraException::setModuleNumber(int module) {
  record_.inModuleNumber = module;
  return *this;
}
CVeyraException& CVeyraException::setAdditionalInfo(int index, int value) {
  // An index outside 0 to 4 is ignored and the chain goes on.
  if (index >= 0 && index < static_cast<int>(record_.ainAdditionalInfo.size()))
    record_.ainAdditionalInfo[static_cast<std::size_t>(index)] = value;
  return *this;
}
CVeyraException& CVeyraException::setText(QString text) {
  record_.bstrLangIndependant = std::move(text);
  return *this;
}
CVeyraException& CVeyraException::setHresult(HRESULT hr) {
  hr_ = hr;
  return *this;
}

const char* CVeyraException::what() const noexcept {
  try {
    // The text is kept in the exception, so the returned pointer stays valid after the call.
    if (what_.empty())
      what_ = "error " + std::to_string(record_.inErrNumber) + " at " + record_.szSourceFileName + ":" +
              std::to_string(record_.inSourceLineNumber) +
              (record_.bstrLangIndependant.isEmpty() ? "" : " (" + record_.bstrLangIndependant.toStdString() + ")");
    return what_.c_str();
  } catch (...) {
    // Building the text can itself run out of memory, and nothing may leave a noexcept function; a
    // literal needs no allocation.
    return "CVeyraException";
  }
}

void VeyraExc2Error(const CVeyraException& e, _QVComError* record) {
  if (!record) return;
  *record = e.record();
  // QString is implicitly shared; detach so the record never shares the exception's text.
  record->bstrLangIndependant = e.text().isNull() ? QString() : QString(e.text().constData(), e.text().size());
}

_QVComError veyra::caughtExceptionRecord(const char* fileName, int line, int otherwise) noexcept {
  _QVComError record;
  try {
    try {
      // Rethrowing lets the clauses below sort the failure by type; with no active exception it
      // would end the program.
      throw;
    } catch (const CVeyraException& e) {
      VeyraExc2Error(e, &record);
    } catch (const std::bad_alloc&) {
      record = CVeyraException(CVeyraException::OutOfMemory, fileName, line).record();
    } catch (...) {
      record = CVeyraException(otherwise, fileName, line).record();
    }
  } catch (...) {
    // No memory for the copy: the plain record of a failure out of memory needs none.
    record = _QVComError{};
    record.inErrNumber = CVeyraException::OutOfMemory;
    record.inSourceLineNumber = line;
    setRecordFileName(record, fileName);
  }
  return record;
}

HRESULT veyra::caughtHresult() noexcept {
  // Only the error number decides: an exception holding E_ACCESSDENIED under number 3 answers
  // E_FAIL.
  return caughtExceptionRecord("", 0).inErrNumber == CVeyraException::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
}

void MakeException(HRESULT hr, IUnknown* callee, const char* sourceFile, int line) {
  if (!callee) {
    // A failed creation: the system's exception that failed it goes on with its record.
    if (const std::exception_ptr failure = veyra::takeCreationFailure(hr)) {
      try {
        std::rethrow_exception(failure);
      } catch (const CVeyraException& e) {
        // A throw from this handler is not caught by the catch-all beside it, which only lets
        // other types fall through to the general number.
        throw CVeyraException(e.record()).setHresult(hr);
      } catch (...) {
      }
    }
  } else {
    IQVError* errors = nullptr;
    if (SUCCEEDED(callee->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(&errors))) && errors) {
      _QVComError record;
      const HRESULT got = errors->GetAllInfo(&record);
      // Released before the throw below, which would otherwise leak this raw pointer.
      errors->Release();
      if (SUCCEEDED(got)) throw CVeyraException(record).setHresult(hr);
    }
  }
  const int number = hr == E_OUTOFMEMORY ? CVeyraException::OutOfMemory : CVeyraException::Unexpected;
  throw CVeyraException(number, sourceFile, line).setAdditionalInfo(0, hr).setHresult(hr);
}
