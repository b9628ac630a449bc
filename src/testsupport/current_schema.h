#pragma once
// A system database brought to the current schema without a question, for the tests' own
// databases and the programs that prepare one for an end-to-end run.
#include <QString>

namespace veyra::test {

void convertToCurrentSchema(const QString& connection);

}  // namespace veyra::test
