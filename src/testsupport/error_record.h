#pragma once
// The newest error record of an object, for a test's failure message, and the number a call
// throws.
#include <QString>
#include <functional>
#include <string>

#include "framework/qv_error.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"

namespace veyra::test {

// The record as text ("error N (text) at file:line"); empty when the object has none.
inline QString errorText(IUnknown* object) {
  ComPtr<IQVError> error;
  _QVComError record{};
  if (!object || FAILED(queryInterface(object, &error)) || !error || FAILED(error->GetAllInfo(&record))) return {};
  return QStringLiteral("error %1 (%2) at %3:%4")
      .arg(record.inErrNumber)
      .arg(record.bstrLangIndependant, QString::fromLatin1(record.szSourceFileName))
      .arg(record.inSourceLineNumber);
}

// The number of the newest record (0 without one, -1 for an object that keeps none), the
// record itself into *record when given.
inline int newestError(IUnknown* object, _QVComError* record = nullptr) {
  ComPtr<IQVError> errors;
  if (!object || FAILED(queryInterface(object, &errors)) || !errors) return -1;
  _QVComError r;
  if (FAILED(errors->GetAllInfo(&r))) return 0;
  if (record) *record = r;
  return r.inErrNumber;
}

// The record's error number; 0 without one.
inline int errorNumber(IUnknown* object) {
  ComPtr<IQVError> error;
  int number = 0;
  if (object && SUCCEEDED(queryInterface(object, &error)) && error) error->GetError(&number);
  return number;
}

// The number of the CVeyraException the call throws, 0 when it throws none; sourceFile, when
// given, receives the record's file. Anything else the call throws goes on to the test.
inline int errorOf(const std::function<void()>& call, std::string* sourceFile = nullptr) {
  try {
    call();
  } catch (const CVeyraException& e) {
    if (sourceFile) *sourceFile = e.sourceFile();
    return e.errNumber();
  }
  return 0;
}

}  // namespace veyra::test
