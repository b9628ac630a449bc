#pragma once
// The texts of the add dialog and its pages: the text manager's singles and messages, and the
// module's own strings.
#include <QString>

namespace veyra::colorinfo::texts {

QString single(int number);
QString module(int number);
// Error `number` shown modally; nothing without a text manager.
void showError(int number);

}  // namespace veyra::colorinfo::texts
