#pragma once
// The text of an error message built from a whole error record.
#include <QString>

#include "framework/veyra_exception.h"

namespace veyra::textmanager {

// "ZUL", "KVD" or "MEV" by the number's range, empty for any other number.
QString errorNumberPrefix(int errNumber);

// Caption, prefix and number, error text, the texts of the additional information,
// the added string (when not null) and the language-independent text in brackets.
QString errorRecordMessage(const _QVComError& record, const QString& addString);

}  // namespace veyra::textmanager
