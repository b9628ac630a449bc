#pragma once
// The newest error record of an object, for a test's failure message.
#include <QString>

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

// The record's error number; 0 without one.
inline int errorNumber(IUnknown* object) {
  ComPtr<IQVError> error;
  int number = 0;
  if (object && SUCCEEDED(queryInterface(object, &error)) && error) error->GetError(&number);
  return number;
}

}  // namespace veyra::test
